// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/TextImage.h"

bool CreateTextImage(TextImage& image, int width, int height) {
    image.FreeBits();
    // The product is taken in 64 bits so that large sizes cannot overflow before the limit test;
    // on refusal the old size fields stay, but the pixels are freed.
    if (width < 0 || height < 0 || int64_t{width} * height > kMaxTextImagePixels) return false;
    image.width = width;
    image.height = height;
    // The stride is the width rounded up to a multiple of 4; for example, a width of 13 gives 16.
    image.stride = (width + 3) & ~3;
    image.pixels.assign(size_t(image.stride) * size_t(height), 0);
    image.pixelsValid = true;
    return true;
}
