// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A saved screen picture read back as RGB pixels (libpng's simplified reader), for
// the shell's scenario tests.

#include <png.h>

#include <string>
#include <vector>

#include "base/Types.h"

namespace test {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;
    Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline bool ReadPng(const std::string& path, Picture* out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return false;
    out->width = static_cast<int>(image.width);
    out->height = static_cast<int>(image.height);
    out->pixels.resize(bytes.size() / 3);
    for (size_t i = 0; i < out->pixels.size(); ++i) out->pixels[i] = {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
    return true;
}

}  // namespace test
