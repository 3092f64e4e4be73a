// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An 'IN#' item's bytes as the title data holds them: a 16-bit count, then the
// 16-bit values, little-endian.

#include <cstdint>
#include <vector>

#include "base/ByteOrder.h"

inline std::vector<uint8_t> IntTableItem(const std::vector<int16_t>& values) {
    std::vector<uint8_t> out;
    le::AppendS16(out, static_cast<int16_t>(values.size()));
    for (int16_t v : values) le::AppendS16(out, v);
    return out;
}
