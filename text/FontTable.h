// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title's numbered fonts. Every entry names a face of the title's font file
// "QORNFNT1.FON"; a number that is not in the table names no font, and text is
// then drawn in the default font. The font file builder makes one face per entry
// from this same table, so the two cannot drift apart.

#include <array>
#include <cstdint>
#include <string_view>

struct TitleFont {
    int number;
    std::string_view face;
    int height;  // cell height in pixels
    int width;   // average character width asked for
    int weight;  // 400 normal, 700 bold
    bool italic;
};

inline constexpr std::array<TitleFont, 12> kTitleFonts{{
    {0, "FONTSYS", 15, 4, 400, false},
    {10, "ZUMBLET", 12, 7, 400, false},
    {13, "FONT0013", 13, 5, 400, false},
    {15, "FONT0015", 15, 6, 400, false},
    {16, "FONT0016", 15, 6, 700, false},
    {17, "FONT0017", 15, 7, 400, true},
    {21, "FONT0021", 21, 9, 400, false},
    {22, "FONT0022", 21, 9, 700, false},
    {27, "FONT0027", 24, 10, 400, false},
    {28, "FONT0028", 24, 10, 700, false},
    {35, "FONT0035", 35, 16, 400, false},
    {36, "FONT0036", 36, 16, 400, false},
}};

inline constexpr std::string_view kTitleFontFileName = "QORNFNT1.FON";

// The table entry of a font number, or null when the number names no font.
constexpr const TitleFont* FindTitleFont(int number) {
    for (const TitleFont& font : kTitleFonts) {
        if (font.number == number) return &font;
    }
    return nullptr;
}
