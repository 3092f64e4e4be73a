// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes 8-bit palette images as PNG files.

#include <cstdint>
#include <span>
#include <string>

#include "base/Types.h"

namespace restool {

// rows: height rows of `stride` bytes, each starting with `width` palette indices.
// With transparentZero, index 0 is written fully transparent. False when the file
// cannot be written.
bool WritePalettePng(const std::string& path, int width, int height, int stride, std::span<const uint8_t> rows,
                     std::span<const Rgb> palette, bool transparentZero);

}  // namespace restool
