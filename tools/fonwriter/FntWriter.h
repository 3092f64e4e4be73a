// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes one Windows raster font resource (FNT). Version 2.0 (16-bit glyph
// offsets) is written when the font fits in 64 KiB, else version 3.0.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/fonwriter/BitmapFace.h"

namespace fonwriter {

// Fixed offsets of the FNT header fields that readers of our files look at.
namespace fnt {
inline constexpr size_t kVersion = 0;
inline constexpr size_t kSize = 2;
inline constexpr size_t kCopyright = 6;
inline constexpr size_t kPoints = 68;
inline constexpr size_t kAscent = 74;
inline constexpr size_t kInternalLeading = 76;
inline constexpr size_t kExternalLeading = 78;
inline constexpr size_t kItalic = 80;
inline constexpr size_t kWeight = 83;
inline constexpr size_t kCharset = 85;
inline constexpr size_t kPixHeight = 88;
inline constexpr size_t kAvgWidth = 91;
inline constexpr size_t kFace = 105;
inline constexpr size_t kDirEntrySize = 113;  // the header part copied into a font directory
inline constexpr size_t kHeaderV2 = 118;
inline constexpr size_t kHeaderV3 = 148;
}  // namespace fnt

// The FNT bytes of a face; nullopt with a reason when the face is inconsistent
// (no glyphs for its range, a zero width, a cell that does not fit 16 bits).
std::optional<std::vector<uint8_t>> MakeFnt(const BitmapFace& face, std::string* error = nullptr);

// The face name stored in FNT bytes; empty when the offset is outside them.
std::string FntFaceName(const std::vector<uint8_t>& fnt);

}  // namespace fonwriter
