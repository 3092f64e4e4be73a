/*
 * Keeps a one-bit-per-pixel picture whose bytes all start as 0xFF (white); clearing a bit makes
 * that pixel black.
 */
#include "platform/MonoBitmap.h"

#include <algorithm>

namespace platform {

MonoBitmap::MonoBitmap(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)), stride_(((width_ + 7) / 8 + 1) & ~1) {
    bits_.assign(size_t(stride_) * size_t(height_), 0xFF);
}

bool MonoBitmap::IsBlack(int x, int y) const {
    if (!Inside(x, y)) return false;
    // Bit 7 of each byte is the leftmost of its eight pixels.
    return (bits_[size_t(y) * size_t(stride_) + size_t(x >> 3)] & (0x80 >> (x & 7))) == 0;
}

void MonoBitmap::SetBlack(int x, int y) {
    if (!Inside(x, y)) return;
    bits_[size_t(y) * size_t(stride_) + size_t(x >> 3)] &= uint8_t(~(0x80 >> (x & 7)));
}

}  // namespace platform
