// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes of a RIFF WAVE file of 8-bit unsigned mono samples: what the headless
// wave device's recording and restool's sound export are written as.

#include <cstdint>
#include <span>
#include <vector>

namespace base {

std::vector<uint8_t> MakeWav8Mono(std::span<const uint8_t> samples, uint32_t rate);

}  // namespace base
