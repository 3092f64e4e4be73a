// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Renders the characters of an outline font (TrueType or OpenType) into a bitmap
// face of a given cell height, with FreeType's monochrome rasteriser, for the
// Windows code page 1252 characters 0x20..0xFF.

#include <optional>
#include <string>

#include "tools/fonwriter/BitmapFace.h"

namespace fonwriter {

struct FaceRequest {
    std::string faceName;
    int height = 0;     // cell height in pixels
    int weight = 400;   // recorded in the face; the source file carries the look
    bool italic = false;
    std::string copyright;
};

// nullopt with a reason when FreeType cannot read the source or the height is
// outside 4..255 pixels.
std::optional<BitmapFace> RenderBitmapFace(const std::string& sourcePath, const FaceRequest& request,
                                           std::string* error = nullptr);

}  // namespace fonwriter
