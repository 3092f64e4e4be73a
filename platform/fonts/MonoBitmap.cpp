// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fonts/MonoBitmap.h"

#include <algorithm>

namespace platform {

MonoBitmap::MonoBitmap(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)), stride_(((width_ + 7) / 8 + 1) & ~1) {
    bits_.assign(size_t(stride_) * size_t(height_), 0xFF);
}

bool MonoBitmap::IsBlack(int x, int y) const {
    if (!Inside(x, y)) return false;
    return (bits_[size_t(y) * size_t(stride_) + size_t(x >> 3)] & (0x80 >> (x & 7))) == 0;
}

void MonoBitmap::SetBlack(int x, int y) {
    if (!Inside(x, y)) return;
    Inked(y);
    bits_[size_t(y) * size_t(stride_) + size_t(x >> 3)] &= uint8_t(~(0x80 >> (x & 7)));
}

void MonoBitmap::BlackenRow(int x, int y, std::span<const uint8_t> bits, int count) {
    if (y < 0 || y >= height_) return;
    // The source pixels [first, end) land inside the row (in 64 bits: x may lie far
    // outside).
    const int64_t left = x;
    const int64_t first = std::max<int64_t>(0, -left);
    const int64_t end = std::min<int64_t>({count, int64_t(bits.size()) * 8, width_ - std::min<int64_t>(left, width_)});
    if (first >= end) return;
    Inked(y);
    uint8_t* row = bits_.data() + size_t(y) * size_t(stride_);
    for (int64_t byte = first / 8; byte * 8 < end; ++byte) {
        unsigned source = bits[size_t(byte)];
        if (byte * 8 < first) source &= 0xFFu >> (first - byte * 8);
        if (byte * 8 + 8 > end) source &= (0xFFu << (byte * 8 + 8 - end)) & 0xFFu;
        // Source bit k is pixel x + byte * 8 + k, which is inside the row when set.
        const int64_t at = left + byte * 8;
        const int64_t shift = ((at % 8) + 8) % 8;
        const int64_t target = (at - shift) / 8;
        const unsigned spread = source << (8 - shift);  // the two target bytes, high then low
        if (target >= 0) row[target] &= uint8_t(~(spread >> 8));
        if ((spread & 0xFFu) != 0) row[target + 1] &= uint8_t(~spread);
    }
}

}  // namespace platform
