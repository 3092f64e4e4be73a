// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/restool/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace restool {

// Rejects bad sizes or a short buffer before touching the file: with stride 320 and height 200,
// rows must hold at least 64000 bytes.
bool WritePalettePng(const std::string& path, int width, int height, int stride, std::span<const uint8_t> rows,
                     std::span<const Rgb> palette, bool transparentZero) {
    if (width <= 0 || height <= 0 || stride < width || rows.size() < size_t(stride) * size_t(height)) return false;
    // The unique_ptr closes the file on each early return; success releases it so fclose's result
    // decides the return value.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // The PNG palette always has 256 entries, black past the given colours, so any 8-bit index is
    // valid.
    std::vector<png_color> colours(256, png_color{0, 0, 0});
    for (size_t i = 0; i < palette.size() && i < colours.size(); ++i)
        colours[i] = {palette[i].red, palette[i].green, palette[i].blue};
    std::vector<png_bytep> rowPointers(size_t(height), nullptr);
    // libpng takes non-const row pointers but only reads through them here.
    for (int y = 0; y < height; ++y) rowPointers[size_t(y)] = const_cast<png_bytep>(rows.data() + size_t(y) * size_t(stride));
    png_byte alpha[1] = {0};

    // libpng errors jump back here, where both structs are freed and false returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours.data(), int(colours.size()));
    // A one-entry tRNS with alpha 0 makes only index 0 transparent.
    if (transparentZero) png_set_tRNS(png, info, alpha, 1, nullptr);
    png_write_info(png, info);
    png_write_image(png, rowPointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file.release()) == 0;
}

}  // namespace restool
