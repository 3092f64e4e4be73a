// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing pictures as PNG files (libpng), for the headless screen and for tools.
// Any thread; no state.

#include <span>
#include <string>

#include "base/Types.h"

namespace base {

// An 8-bit indexed PNG: width x height indices, rows top first, packed without
// padding, shown through a palette of up to 256 colours. False when the file cannot
// be written or the sizes do not match.
bool WriteIndexedPng(const std::string& path, int width, int height, std::span<const uint8_t> indices,
                     std::span<const Rgb> palette);

}  // namespace base
