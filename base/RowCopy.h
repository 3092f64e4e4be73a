// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Copying one row of 8-bit pixels. The dirty rectangles of small moving pictures
// are a few dozen bytes wide and many rows high; for such rows a library call per
// row costs more than the copy, so they are copied inline in blocks.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace base {

// Copies n bytes from `in` to `out`; the two may not overlap.
inline void CopyRow(uint8_t* out, const uint8_t* in, size_t n) {
    constexpr size_t kBlock = 16;
    constexpr size_t kInlineMax = 4 * kBlock;  // longer rows: the library's copy is faster
    if (n >= kBlock / 2 && n < kBlock) {
        // Two 8-byte halves, the second ending at the row's end.
        std::memcpy(out, in, kBlock / 2);
        std::memcpy(out + n - kBlock / 2, in + n - kBlock / 2, kBlock / 2);
        return;
    }
    if (n < kBlock || n > kInlineMax) {
        std::memcpy(out, in, n);
        return;
    }
    // Blocks of 16, the last one ending at the row's end (overlapping the one before).
    for (size_t x = 0;; x += kBlock) {
        const size_t at = std::min(x, n - kBlock);
        std::memcpy(out + at, in + at, kBlock);
        if (at + kBlock == n) return;
    }
}

}  // namespace base
