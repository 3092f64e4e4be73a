// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/PngFile.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace base {
namespace {

// Deleter for the unique_ptr in WriteIndexedPng, so that every early return there closes the file.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Kept apart from anything with a destructor: libpng reports errors by longjmp.
bool WritePng(std::FILE* file, int width, int height, const uint8_t* indices, const png_color* colours, int count) {
    // With null error callbacks, libpng's own handler longjmps to the jump buffer that the setjmp
    // below sets.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // setjmp answers nonzero when libpng jumps back after an error. Both structures are then freed
    // and false is returned. The buffer is set before any call that can fail.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // Bit depth 8 with the palette colour type makes each index byte one pixel, so a row is
    // exactly width bytes.
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours, count);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // Rows lie width bytes apart with no padding. The offset is computed in size_t so that
        // large pictures do not overflow int.
        png_write_row(png, indices + static_cast<size_t>(y) * static_cast<size_t>(width));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WriteIndexedPng(const std::string& path, int width, int height, std::span<const uint8_t> indices,
                     std::span<const Rgb> palette) {
    if (width <= 0 || height <= 0 || palette.empty() || palette.size() > 256) return false;
    // The index count must equal width × height: 320 × 200 needs 64000 bytes.
    if (indices.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return false;
    std::FILE* raw = std::fopen(path.c_str(), "wb");
    if (!raw) return false;
    std::unique_ptr<std::FILE, FileCloser> file(raw);
    std::vector<png_color> colours(palette.size());
    for (size_t i = 0; i < palette.size(); ++i) colours[i] = {palette[i].red, palette[i].green, palette[i].blue};
    if (!WritePng(raw, width, height, indices.data(), colours.data(), static_cast<int>(colours.size()))) return false;
    // release() hands the FILE back so that fclose runs only here, and its result decides success.
    // On the earlier returns the deleter closes the file and its result is ignored.
    return std::fclose(file.release()) == 0;
}

}  // namespace base
