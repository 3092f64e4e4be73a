// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/fonwriter/GlyphRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/Cp1252.h"

namespace fonwriter {
namespace {

// Lets a unique_ptr end the FreeType library with FT_Done_FreeType, so each early return in
// RenderBitmapFace still frees it.
struct LibraryDeleter {
    void operator()(FT_Library l) const { FT_Done_FreeType(l); }
};
// Ends a face with FT_Done_Face; because the face is declared after the library in
// RenderBitmapFace, it is destroyed first, before the library that owns it.
struct FaceDeleter {
    void operator()(FT_Face f) const { FT_Done_Face(f); }
};
using Library = std::unique_ptr<FT_LibraryRec_, LibraryDeleter>;
using Face = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

// Maps a code page 1252 byte to the face's glyph index through its Unicode code point; undefined
// codes and 0x7F answer 0, which FreeType also returns for a character the face lacks, so callers
// read 0 as "not in the face".
FT_UInt GlyphIndexOf(FT_Face face, uint8_t c) {
    if (base::Cp1252Undefined(c) || c == 0x7F) return 0;
    return FT_Get_Char_Index(face, base::Cp1252ToUnicode(c));
}

// Highest and lowest point, in font units, over the characters the face will hold,
// so that every accent and descender fits the cell.
bool VerticalExtent(FT_Face face, FT_Pos* top, FT_Pos* bottom) {
    *top = 0;
    *bottom = 0;
    // Set once at least one outline glyph has been measured.
    bool any = false;
    for (int c = 0x20; c <= 0xFF; ++c) {
        FT_UInt index = GlyphIndexOf(face, uint8_t(c));
        // FT_LOAD_NO_SCALE keeps coordinates in font units, so the extent does not depend on any
        // size set later; glyphs with no index or that fail to load are skipped.
        if (!index || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING)) continue;
        // Only outline glyphs have an outline for FT_Outline_Get_CBox to measure.
        if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) continue;
        FT_BBox box;
        // The control box covers every outline point, control points included, so it can be a
        // little larger than the ink, which errs toward fitting the cell.
        FT_Outline_Get_CBox(&face->glyph->outline, &box);
        *top = std::max(*top, box.yMax);
        *bottom = std::min(*bottom, box.yMin);
        any = true;
    }
    // Both bounds start at 0, so top stays at or above the baseline and bottom at or below it; the
    // result is false when nothing was measured, which also keeps the later division by top -
    // bottom away from zero.
    return any && *top > *bottom;
}

// A hollow box as wide as an 'x' and as high as the capitals: the glyph shown for
// characters the face does not have.
Glyph MissingGlyph(int height, int ascent, int xWidth, int capHeight) {
    Glyph g;
    // At least 4 columns, so the box keeps a gap between its sides; when no 'x' was found xWidth
    // is 0 and the width is 4.
    g.width = std::max(4, xWidth);
    g.ink.assign(size_t(g.width) * size_t(height), 0);
    // Row ascent is the first row under the ink, so the box ends on the row above the baseline;
    // with height 16, ascent 12 and capHeight 9 it spans rows 3..11, and the clamps keep both ends
    // inside the cell with bottom never above top.
    int top = std::clamp(ascent - capHeight, 0, height - 1);
    int bottom = std::clamp(ascent - 1, top, height - 1);
    // One blank column on each side of the box.
    int left = 1;
    int right = g.width - 2;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            // Only the border pixels are set, which leaves the box hollow.
            if (y == top || y == bottom || x == left || x == right) g.ink[size_t(y) * size_t(g.width) + size_t(x)] = 1;
        }
    }
    return g;
}

// The loaded glyph placed in a cell: its bitmap sits on the baseline at its
// bearing; ink left of the origin or right of the advance widens the cell.
Glyph CellOf(FT_GlyphSlot slot, int height, int ascent) {
    const FT_Bitmap& bm = slot->bitmap;
    // The advance is 26.6 fixed point; adding 32 before the shift rounds to the nearest pixel,
    // e.g. 600 (9.375 px) gives 632 >> 6 = 9.
    int advance = int((slot->advance.x + 32) >> 6);
    // left is never above 0 and right never below the advance, so the cell spans both the pen
    // advance and all the ink; with bitmap_left -1, a 7-pixel bitmap and advance 6 it runs from -1
    // to 6, 7 columns.
    int left = std::min(0, slot->bitmap_left);
    int right = std::max(advance, slot->bitmap_left + int(bm.width));
    Glyph g;
    // At least one column, even for a blank glyph with no advance.
    g.width = std::max(1, right - left);
    g.ink.assign(size_t(g.width) * size_t(height), 0);
    // Shifts the bitmap so the cell's column 0 is at left; this is always 0 or more, so ink never
    // falls left of the cell.
    int dx = slot->bitmap_left - left;
    // bitmap_top counts rows above the baseline; with ascent 12 and bitmap_top 9 the first bitmap
    // row lands on cell row 3.
    int dy = ascent - slot->bitmap_top;
    for (unsigned row = 0; row < bm.rows; ++row) {
        int y = dy + int(row);
        // Rows above or below the cell are dropped; no column check is needed since the width
        // already covers every bitmap column.
        if (y < 0 || y >= height) continue;
        // pitch is negative for bitmaps stored bottom up, so the offset is computed as a signed
        // product.
        const uint8_t* line = bm.buffer + ptrdiff_t(row) * bm.pitch;
        for (unsigned col = 0; col < bm.width; ++col) {
            // Mono bitmaps hold 8 pixels a byte with the leftmost in the top bit; any other mode
            // is read one byte a pixel and counts as ink from 128 up.
            bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (line[col >> 3] & (0x80 >> (col & 7))) != 0
                                                          : line[col] >= 128;
            if (on) g.ink[size_t(y) * size_t(g.width) + size_t(dx + int(col))] = 1;
        }
    }
    return g;
}

}  // namespace

std::optional<BitmapFace> RenderBitmapFace(const std::string& sourcePath, const FaceRequest& request,
                                           std::string* error) {
    // Checked before FreeType starts, so a bad request costs no file access.
    if (request.height < 4 || request.height > 255) {
        Fail(error, "cell height outside 4..255");
        return std::nullopt;
    }
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary)) {
        Fail(error, "FreeType could not start");
        return std::nullopt;
    }
    // Owned right after it succeeds, so every later return frees it.
    Library library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), sourcePath.c_str(), 0, &rawFace)) {
        Fail(error, "FreeType cannot read " + sourcePath);
        return std::nullopt;
    }
    Face face(rawFace);
    FT_Pos top = 0, bottom = 0;
    // Bitmap-only fonts fail FT_IS_SCALABLE; a face with no measurable Latin outline fails
    // VerticalExtent.
    if (!FT_IS_SCALABLE(face.get()) || !VerticalExtent(face.get(), &top, &bottom)) {
        Fail(error, sourcePath + " is not an outline font with Latin characters");
        return std::nullopt;
    }

    // The em size that makes the tallest accent and the deepest descender fill the cell.
    const double upm = face->units_per_EM;
    // With 2048 units per em, top 2400, bottom -600 and height 16: 16 * 2048 / 3000 = 10.92 pixels
    // per em.
    const double ppem = request.height * upm / double(top - bottom);
    // At 72 dpi a point is a pixel, so the char size is ppem in 26.6: lround(10.92 * 64) = 699.
    if (FT_Set_Char_Size(face.get(), 0, FT_F26Dot6(std::lround(ppem * 64)), 72, 72)) {
        Fail(error, "FreeType cannot size " + sourcePath);
        return std::nullopt;
    }

    BitmapFace out;
    out.faceName = request.faceName;
    out.copyright = request.copyright;
    out.pixelHeight = request.height;
    // For the example: lround(2400 * 10.92 / 2048) = lround(12.8) = 13 rows above the baseline,
    // kept within 1..height.
    out.ascent = std::clamp(int(std::lround(top * ppem / upm)), 1, request.height);
    // The part of the cell above the em: 16 - lround(10.92) = 5.
    out.internalLeading = std::max(0, request.height - int(std::lround(ppem)));
    // About a tenth of the height, rounded: (16 + 5) / 10 = 2.
    out.externalLeading = (request.height + 5) / 10;
    // The em size in points at the face's resolution; at 96 dpi, 10.92 * 72 / 96 = 8.19 gives 8,
    // and never less than 1.
    out.points = std::max(1, int(std::lround(ppem * 72 / out.resolution)));
    out.weight = request.weight;
    out.italic = request.italic;

    // Stays 0 when the face has no 'x', which gives MissingGlyph its minimum width.
    int xWidth = 0;
    // Falls back to the ascent when 'H' cannot be loaded, so the box then starts at the cell's top
    // row.
    int capHeight = out.ascent;
    // Loaded with the monochrome target so its hinted advance matches the glyphs rendered below,
    // and rounded as in CellOf.
    if (FT_UInt x = GlyphIndexOf(face.get(), 'x'); x && !FT_Load_Glyph(face.get(), x, FT_LOAD_TARGET_MONO))
        xWidth = int((face->glyph->advance.x + 32) >> 6);
    // horiBearingY is the height of the 'H' above the baseline, rounded to whole pixels.
    if (FT_UInt h = GlyphIndexOf(face.get(), 'H'); h && !FT_Load_Glyph(face.get(), h, FT_LOAD_TARGET_MONO))
        capHeight = int((face->glyph->metrics.horiBearingY + 32) >> 6);
    // Made once and copied for every character the face cannot supply.
    const Glyph missing = MissingGlyph(out.pixelHeight, out.ascent, xWidth, capHeight);

    // One glyph is pushed for each code in order, missing ones included, so glyph i belongs to
    // code firstChar + i.
    for (int c = out.firstChar; c <= out.lastChar; ++c) {
        FT_UInt index = GlyphIndexOf(face.get(), uint8_t(c));
        // Any failure to load or to render falls through to the missing glyph.
        if (index && !FT_Load_Glyph(face.get(), index, FT_LOAD_TARGET_MONO) &&
            !FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO)) {
            // CellOf reads the slot before the next FT_Load_Glyph overwrites it.
            out.glyphs.push_back(CellOf(face->glyph, out.pixelHeight, out.ascent));
        } else {
            out.glyphs.push_back(missing);
        }
    }
    return out;
}

}  // namespace fonwriter
