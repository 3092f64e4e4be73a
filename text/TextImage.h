#pragma once
// The rendered picture of a text object: 8-bit palette indices in rows padded to
// 4 bytes, origin (0, 0). It takes the place the text object's sprite will take;
// CreateTextImage is the one place that makes it and BlitTextImage the one place
// that draws it.

#include <cstdint>
#include <vector>

#include "platform/Types.h"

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
};

// Images larger than this are refused, as an allocation that fails would be.
inline constexpr int64_t kMaxTextImagePixels = int64_t{4096} * 4096;

// A blank image (all index 0) of that size; false, leaving the image without
// pixels, for a negative size or one beyond kMaxTextImagePixels.
bool CreateTextImage(TextImage& image, int width, int height);

// An 8-bit destination: rows of palette indices, top row first.
struct IndexSurface {
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

// Copies the image with its top-left corner at `at`, only inside clip and the
// surface; index 0 is skipped when the image is transparent.
void BlitTextImage(const TextImage& image, IndexSurface& target, Point at, const Rect& clip);
