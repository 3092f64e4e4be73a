// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/fonwriter/FntWriter.h"

#include <algorithm>
#include <span>

#include "base/ByteOrder.h"

namespace fonwriter {
namespace {

// Rejects faces the writer cannot encode: a glyph count that does not match firstChar..lastChar, a
// cell height over 0x7FFF or an ascent outside the cell, default or break characters outside the
// range, or a glyph whose ink is not width x height.
bool Check(const BitmapFace& face, std::string* error) {
    size_t count = size_t{face.lastChar} - face.firstChar + 1;
    if (face.lastChar < face.firstChar || face.glyphs.size() != count)
        return Fail(error, "glyph count does not match the character range");
    if (face.pixelHeight <= 0 || face.pixelHeight > 0x7FFF || face.ascent < 0 || face.ascent > face.pixelHeight)
        return Fail(error, "cell height or ascent out of range");
    if (face.defaultChar < face.firstChar || face.defaultChar > face.lastChar || face.breakChar < face.firstChar ||
        face.breakChar > face.lastChar)
        return Fail(error, "default or break character outside the range");
    for (const Glyph& g : face.glyphs) {
        // This size check lets AppendGlyphBits index ink without bounds checks.
        if (g.width < 1 || g.width > 0x7FFF || g.ink.size() != size_t(g.width) * size_t(face.pixelHeight))
            return Fail(error, "a glyph has no width or the wrong number of pixels");
    }
    return true;
}

// Glyph bits as raster fonts keep them: byte columns of 8 pixels, each column
// from the top row to the bottom, leftmost pixel in the high bit.
void AppendGlyphBits(std::vector<uint8_t>& out, const Glyph& g, int height) {
    // Example: width 10 and height 2 give 2 columns and 4 bytes: rows 0 and 1 of pixels 0-7, then
    // rows 0 and 1 of pixels 8-9 in the two high bits.
    int columns = (g.width + 7) / 8;
    for (int c = 0; c < columns; ++c) {
        for (int row = 0; row < height; ++row) {
            uint8_t byte = 0;
            for (int bit = 0; bit < 8; ++bit) {
                int x = c * 8 + bit;
                if (x < g.width && g.ink[size_t(row) * size_t(g.width) + size_t(x)]) byte |= uint8_t(0x80 >> bit);
            }
            out.push_back(byte);
        }
    }
}

size_t GlyphBytes(int width, int height) { return size_t((width + 7) / 8) * size_t(height); }

}  // namespace

std::optional<std::vector<uint8_t>> MakeFnt(const BitmapFace& face, std::string* error) {
    if (!Check(face, error)) return std::nullopt;
    const int height = face.pixelHeight;
    const size_t entries = face.glyphs.size() + 1;  // the last entry is the blank "absolute space"

    const Glyph* x = face.GlyphOf('x');
    // The 'x' glyph's width serves as the average width, or else the first glyph's width; it is
    // also the width of the blank last entry.
    int avgWidth = x ? x->width : face.glyphs.front().width;
    int maxWidth = 0;
    // The count starts with the blank entry's bits and then adds every glyph's; columnBytes
    // likewise sums the byte columns of all entries.
    size_t bitsSize = GlyphBytes(avgWidth, height);
    size_t columnBytes = size_t((avgWidth + 7) / 8);
    for (const Glyph& g : face.glyphs) {
        maxWidth = std::max(maxWidth, g.width);
        bitsSize += GlyphBytes(g.width, height);
        columnBytes += size_t((g.width + 7) / 8);
    }
    size_t tailSize = face.faceName.size() + 1;

    // Version 2.0 needs every 16-bit offset to fit, and in that layout the total size is exactly
    // this sum. Example: 224 glyphs 8 wide and 16 high give 118 + 225 x 4 + 225 x 16 = 4618 bytes
    // plus the name, so 2.0 is used.
    bool v3 = fnt::kHeaderV2 + entries * 4 + bitsSize + tailSize > 0xFFFF;
    size_t headerSize = v3 ? fnt::kHeaderV3 : fnt::kHeaderV2;
    size_t entrySize = v3 ? 6 : 4;
    size_t bitsOffset = headerSize + entries * entrySize;
    size_t total = bitsOffset + bitsSize + tailSize;
    if (total > 0xFFFFFFFFu) {
        Fail(error, "font too large");
        return std::nullopt;
    }

    std::vector<uint8_t> out(headerSize, 0);
    std::span<uint8_t> h(out);
    le::PutU16(h, fnt::kVersion, v3 ? 0x0300 : 0x0200);
    le::PutU32(h, fnt::kSize, uint32_t(total));
    std::copy_n(face.copyright.begin(), std::min<size_t>(face.copyright.size(), 59), out.begin() + fnt::kCopyright);
    le::PutU16(h, 66, 0);  // raster font
    le::PutU16(h, fnt::kPoints, uint16_t(face.points));
    le::PutU16(h, 70, uint16_t(face.resolution));  // vertical resolution
    le::PutU16(h, 72, uint16_t(face.resolution));  // horizontal resolution
    le::PutU16(h, fnt::kAscent, uint16_t(face.ascent));
    le::PutU16(h, fnt::kInternalLeading, uint16_t(face.internalLeading));
    le::PutU16(h, fnt::kExternalLeading, uint16_t(face.externalLeading));
    out[fnt::kItalic] = face.italic ? 1 : 0;
    out[81] = 0;  // underline
    out[82] = 0;  // strike-out
    le::PutU16(h, fnt::kWeight, uint16_t(face.weight));
    out[fnt::kCharset] = face.charset;
    le::PutU16(h, 86, 0);  // pixel width: 0 = variable pitch
    le::PutU16(h, fnt::kPixHeight, uint16_t(height));
    out[90] = 0x21;  // variable pitch (bit 0 in this format), swiss family
    le::PutU16(h, fnt::kAvgWidth, uint16_t(avgWidth));
    le::PutU16(h, 93, uint16_t(maxWidth));
    out[95] = face.firstChar;
    out[96] = face.lastChar;
    // Default and break characters are stored relative to firstChar; Check keeps them in range, so
    // these subtractions do not wrap.
    out[97] = uint8_t(face.defaultChar - face.firstChar);
    out[98] = uint8_t(face.breakChar - face.firstChar);
    // The summed byte columns are rounded up to even and capped at 0xFFFF, so 229 becomes 230.
    le::PutU16(h, 99, uint16_t(std::min<size_t>((columnBytes + 1) & ~size_t{1}, 0xFFFF)));  // bytes per row
    le::PutU32(h, 101, 0);  // no device name
    // The face name is placed right after the glyph bits.
    le::PutU32(h, fnt::kFace, uint32_t(bitsOffset + bitsSize));
    le::PutU32(h, 109, 0);  // bits pointer, filled in by the loader
    le::PutU32(h, 113, uint32_t(bitsOffset));
    if (v3) le::PutU32(h, 118, 0x0012);  // proportional, one colour

    size_t at = bitsOffset;
    // Writes each entry's width and bit offset, 16-bit in version 2.0 and 32-bit in 3.0, and
    // advances by that glyph's bytes, so the offsets follow the order in which the bits are
    // appended below.
    auto entry = [&](int width) {
        le::AppendU16(out, uint16_t(width));
        if (v3) {
            le::AppendU32(out, uint32_t(at));
        } else {
            le::AppendU16(out, uint16_t(at));
        }
        at += GlyphBytes(width, height);
    };
    for (const Glyph& g : face.glyphs) entry(g.width);
    entry(avgWidth);

    for (const Glyph& g : face.glyphs) AppendGlyphBits(out, g, height);
    // The blank entry's bits are zeros at the average width, matching the offset its entry was
    // given.
    out.resize(out.size() + GlyphBytes(avgWidth, height), 0);
    out.insert(out.end(), face.faceName.begin(), face.faceName.end());
    out.push_back(0);
    return out;
}

std::string FntFaceName(const std::vector<uint8_t>& fnt) {
    if (fnt.size() < fnt::kHeaderV2) return {};
    // Reads from the header's offset to the first NUL or the end of the bytes, so an offset past
    // the end gives an empty name.
    size_t at = le::U32(fnt, fnt::kFace);
    std::string name;
    for (; at < fnt.size() && fnt[at] != 0; ++at) name.push_back(static_cast<char>(fnt[at]));
    return name;
}

}  // namespace fonwriter
