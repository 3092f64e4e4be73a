// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A one-bit drawing bitmap as text is drawn into: rows from top to bottom, each
// row (width + 7) / 8 bytes rounded up to an even count, the most significant bit
// the leftmost pixel; a 1 bit is white, a 0 bit black. A new bitmap is all white.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace platform {

class MonoBitmap {
public:
    MonoBitmap() = default;
    // Negative sizes count as 0.
    MonoBitmap(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return stride_; }
    // Pixels outside the bitmap are white and stay white.
    bool IsBlack(int x, int y) const;
    void SetBlack(int x, int y);
    // Sets black, on row y from pixel x on, the pixels whose bits are set among the
    // first `count` bits of `bits` (high bit leftmost), as SetBlack would each of
    // them: a glyph row drawn a byte at a time, clipped to the bitmap.
    void BlackenRow(int x, int y, std::span<const uint8_t> bits, int count);
    std::span<const uint8_t> Rows() const { return bits_; }
    // Every black pixel lies in rows [InkTop(), InkBottom()): the rows drawn on (a
    // row drawn on may still be white). Empty, InkTop() >= InkBottom(), when none is.
    int InkTop() const { return inkTop_; }
    int InkBottom() const { return inkBottom_; }

private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    void Inked(int y) {
        inkTop_ = std::min(inkTop_, y);
        inkBottom_ = std::max(inkBottom_, y + 1);
    }
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    int inkTop_ = std::numeric_limits<int>::max();
    int inkBottom_ = 0;
    std::vector<uint8_t> bits_;
};

}  // namespace platform
