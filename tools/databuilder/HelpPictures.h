// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of the help page, made from the title's own art (content/art/): the
// two walks as the child sees them, the direction buttons, the badges in the
// scene's corners and the set buttons.

#include <string>
#include <vector>

#include "tools/databuilder/ModuleData.h"

namespace databuilder {

struct HelpPicture {
    std::string file;  // a plain file name, written beside the help page
    RgbaImage image;
};

// Throws std::runtime_error when an art file or one of its elements is missing.
std::vector<HelpPicture> MakeHelpPictures(const std::string& artDir);

// A straight-alpha picture as a PNG file (cairo's writer: the same image always
// gives the same bytes). Throws std::runtime_error when it cannot be written.
void WritePngFile(const std::string& path, const RgbaImage& image);

}  // namespace databuilder
