#include "text/TextImage.h"

#include <cstddef>

bool CreateTextImage(TextImage& image, int width, int height) {
    image.FreeBits();
    if (width < 0 || height < 0 || int64_t{width} * height > kMaxTextImagePixels) return false;
    image.width = width;
    image.height = height;
    image.stride = (width + 3) & ~3;
    image.pixels.assign(size_t(image.stride) * size_t(height), 0);
    image.pixelsValid = true;
    return true;
}

void BlitTextImage(const TextImage& image, IndexSurface& target, Point at, const Rect& clip) {
    if (!image.pixelsValid || !target.pixels) return;
    Rect area = clip.Intersect({0, 0, target.width, target.height})
                    .Intersect({at.x, at.y, at.x + image.width, at.y + image.height});
    for (int y = area.top; y < area.bottom; ++y) {
        uint8_t* row = target.pixels + std::ptrdiff_t(y) * target.pitch;
        for (int x = area.left; x < area.right; ++x) {
            uint8_t index = image.At(x - at.x, y - at.y);
            if (index != 0 || !image.transparent) row[x] = index;
        }
    }
}
