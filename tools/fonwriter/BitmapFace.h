// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A bitmap face as a Windows raster font holds it: one cell height, a baseline,
// leading, and for each character a glyph as wide as its advance.

#include <cstdint>
#include <string>
#include <vector>

namespace fonwriter {

struct Glyph {
    int width = 1;             // advance and bitmap width in pixels, at least 1
    std::vector<uint8_t> ink;  // width x cell height, row by row; non-zero = ink
};

struct BitmapFace {
    std::string faceName;
    std::string copyright;
    int pixelHeight = 0;       // cell height
    int ascent = 0;            // baseline, from the top of the cell
    int internalLeading = 0;   // room for accents inside the cell
    int externalLeading = 0;   // extra space between lines
    int points = 0;            // nominal size at the resolution below
    int resolution = 96;
    int weight = 400;
    bool italic = false;
    uint8_t charset = 0;       // ANSI
    uint8_t firstChar = 0x20;
    uint8_t lastChar = 0xFF;
    uint8_t defaultChar = 0x7F;  // drawn for characters the face lacks
    uint8_t breakChar = 0x20;
    std::vector<Glyph> glyphs;   // firstChar..lastChar

    const Glyph* GlyphOf(uint8_t c) const {
        if (c < firstChar || c > lastChar || glyphs.size() != size_t{lastChar} - firstChar + 1u) return nullptr;
        return &glyphs[c - firstChar];
    }
};

// The writers' and the renderer's failure: why, in *error when asked; false.
inline bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace fonwriter
