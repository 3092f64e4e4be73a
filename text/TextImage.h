// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rendered picture of a text object: 8-bit palette indices in rows padded to
// 4 bytes, origin (0, 0). It takes the place the text object's sprite will take;
// CreateTextImage is the one place that makes it, and the surface draws it from
// Bits() as it draws sprites.

#include <cstdint>
#include <vector>

#include "graphics/SpriteBits.h"

struct TextImage {
    int width = 0;
    int height = 0;
    int stride = 0;
    bool transparent = true;   // index 0 is not drawn
    bool pixelsValid = false;
    std::vector<uint8_t> pixels;

    uint8_t At(int x, int y) const { return pixels[size_t(y) * size_t(stride) + size_t(x)]; }
    void Set(int x, int y, uint8_t index) { pixels[size_t(y) * size_t(stride) + size_t(x)] = index; }
    void FreeBits() {
        pixels = {};
        pixelsValid = false;
    }
    SpriteBits Bits() const { return {pixels, width, height, stride, 0, 0, transparent}; }
};

// Images larger than this are refused, as an allocation that fails would be.
inline constexpr int64_t kMaxTextImagePixels = int64_t{4096} * 4096;

// A blank image (all index 0) of that size; false, leaving the image without
// pixels, for a negative size or one beyond kMaxTextImagePixels.
bool CreateTextImage(TextImage& image, int width, int height);
