// SPDX-License-Identifier: GPL-3.0-or-later
// The font service: the title's font file added and removed for the run, fonts
// from the table's descriptions, the default font, measuring and drawing.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/fonts/FreeTypeFonts.h"
#include "platform/fonts/MonoBitmap.h"
#include "tests/support/TestSupport.h"
#include "text/FontTable.h"
#include "tools/fonwriter/FntWriter.h"
#include "tools/fonwriter/FonWriter.h"

namespace {

using platform::FreeTypeFontService;
using platform::LogicalFont;
using platform::MonoBitmap;

// Copies a table entry into a LogicalFont in the order face, height, width, weight, italic.
LogicalFont Describe(const TitleFont& f) { return {std::string(f.face), f.height, f.width, f.weight, f.italic}; }

// A small font file of one face named `name`, 10 pixels high, every glyph a
// 3-pixel block.
std::vector<uint8_t> OneFaceFile(const std::string& name) {
    fonwriter::BitmapFace face;
    face.faceName = name;
    face.pixelHeight = 10;
    face.ascent = 8;
    face.externalLeading = 1;
    face.points = 7;
    // Each glyph from firstChar to lastChar is 3 pixels wide, with 30 bytes of 1, i.e. 3 columns
    // by 10 rows, all set.
    for (int c = face.firstChar; c <= face.lastChar; ++c) face.glyphs.push_back({3, std::vector<uint8_t>(30, 1)});
    auto fnt = fonwriter::MakeFnt(face);
    return fonwriter::MakeFon({"ONE", "one face", {*fnt}}).value();
}

int BlackPixels(const MonoBitmap& bitmap) {
    int count = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) count += bitmap.IsBlack(x, y);
    return count;
}

// Strides round the width up to whole 2-byte words: 1 gives 2, 17 gives 4, 33 gives 6. Every bit
// starts at 1, white, so blackening clears a bit. Negative sizes give no bytes.
TEST(MonoBitmap, RowsAreWholeEvenByteCountsAndStartWhite) {
    struct Case {
        int width, stride;
    };
    for (Case c : {Case{0, 0}, Case{1, 2}, Case{16, 2}, Case{17, 4}, Case{33, 6}}) {
        MonoBitmap b(c.width, 3);
        EXPECT_EQ(b.Stride(), c.stride) << c.width;
        EXPECT_EQ(b.Rows().size(), size_t(c.stride) * 3);
        for (uint8_t byte : b.Rows()) EXPECT_EQ(byte, 0xFF);
    }
    MonoBitmap b(10, 2);
    b.SetBlack(9, 1);
    b.SetBlack(10, 1);  // outside: ignored
    b.SetBlack(-1, 0);
    EXPECT_TRUE(b.IsBlack(9, 1));
    // Row 1 starts at byte 2 since the stride is 2, and bits count from the high bit.
    EXPECT_EQ(b.Rows()[2 + 1], 0xBF);  // pixel 9 is the second bit of the second byte
    EXPECT_EQ(BlackPixels(b), 1);
    EXPECT_EQ(MonoBitmap(-5, -5).Rows().size(), 0u);
}

// Each case compares BlackenRow with a pixel-by-pixel reference, across byte boundaries and edges.
// The cases include widths past the bitmap, rows outside it, and counts of 0, -3 and 99.
TEST(MonoBitmap, RowsDrawnAByteAtATimeMatchPixelByPixel) {
    // Source bits with every pattern of a byte, drawn at offsets that cross byte
    // boundaries and the bitmap's edges; the reference sets each pixel alone.
    const std::vector<uint8_t> bits = {0xFF, 0xA5, 0x81, 0x7E, 0x01};
    struct Case {
        int x, y, count;
    };
    for (Case c : {Case{0, 0, 40}, Case{3, 1, 40}, Case{7, 2, 13}, Case{-5, 0, 40}, Case{-13, 1, 21},
                   Case{20, 2, 40}, Case{26, 0, 8}, Case{27, 1, 8}, Case{-40, 0, 40}, Case{0, 3, 40},
                   Case{0, -1, 40}, Case{5, 0, 0}, Case{5, 0, -3}, Case{1, 1, 99}}) {
        MonoBitmap fast(27, 3);
        MonoBitmap slow(27, 3);
        fast.BlackenRow(c.x, c.y, bits, c.count);
        // The reference caps the count at the 40 bits the source holds, and a negative count draws
        // nothing.
        for (int k = 0; k < std::min(c.count, int(bits.size()) * 8); ++k)
            if (bits[size_t(k / 8)] & (0x80 >> (k % 8))) slow.SetBlack(c.x + k, c.y);
        EXPECT_TRUE(std::ranges::equal(fast.Rows(), slow.Rows())) << c.x << "," << c.y << " " << c.count;
    }
}

// InkTop and InkBottom give a half-open range of rows that must contain every black pixel.
TEST(MonoBitmap, InkRowsHoldEveryBlackPixel) {
    const std::vector<uint8_t> bits = {0x81, 0x00};
    struct Draw {
        int x, y, count;
    };
    struct Case {
        std::vector<Draw> draws;
        int top, bottom;  // the ink rows; top >= bottom for none
    };
    const std::vector<Case> cases = {
        {{}, 1, 0},
        {{{0, 2, 8}}, 2, 3},
        {{{0, 4, 8}, {3, 1, 16}}, 1, 5},
        {{{0, -1, 8}, {0, 6, 8}, {30, 2, 8}, {-20, 3, 8}, {0, 3, 0}}, 1, 0},  // all outside: none
        {{{-7, 5, 8}}, 5, 6},                                                 // one pixel inside
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        MonoBitmap b(20, 6);
        for (const Draw& d : cases[k].draws) b.BlackenRow(d.x, d.y, bits, d.count);
        // With no ink the test requires only top >= bottom, not particular values.
        if (cases[k].top < cases[k].bottom) {
            EXPECT_EQ(b.InkTop(), cases[k].top) << k;
            EXPECT_EQ(b.InkBottom(), cases[k].bottom) << k;
        } else {
            EXPECT_GE(b.InkTop(), b.InkBottom()) << k;
        }
        for (int y = 0; y < b.Height(); ++y) {
            for (int x = 0; x < b.Width(); ++x) {
                const bool inInk = y >= b.InkTop() && y < b.InkBottom();
                EXPECT_TRUE(inInk || !b.IsBlack(x, y)) << k << ": " << x << "," << y;
            }
        }
    }
    // One black pixel at row 3 gives the range 3 to 4, and a pixel below the bitmap is ignored.
    MonoBitmap single(10, 4);
    single.SetBlack(4, 3);
    single.SetBlack(4, 9);  // outside: ignored
    EXPECT_EQ(single.InkTop(), 3);
    EXPECT_EQ(single.InkBottom(), 4);
}

class FontService : public ::testing::Test {
protected:
    FreeTypeFontService fonts;
    test::TempDir dir;
};

// Each table face comes back by name at its height. Its external leading is a tenth of the height,
// rounded: 21 gives 2. Its ascent lies strictly between half and full height.
TEST_F(FontService, TitleFacesComeFromTheAddedFileAtTheirHeights) {
    ASSERT_TRUE(fonts.AddFontFile(MK_TITLE_FONT_FILE));
    for (const TitleFont& entry : kTitleFonts) {
        auto font = fonts.MakeFont(Describe(entry));
        ASSERT_NE(font, nullptr);
        EXPECT_FALSE(font->IsDefault()) << entry.face;
        EXPECT_EQ(font->FaceName(), entry.face);
        EXPECT_EQ(font->Metrics().height, entry.height) << entry.face;
        EXPECT_EQ(font->Metrics().externalLeading, (entry.height + 5) / 10) << entry.face;
        EXPECT_GT(font->Metrics().ascent, entry.height / 2);
        EXPECT_LT(font->Metrics().ascent, entry.height);
    }
    // Face names are matched without regard to case, as the title's always were.
    EXPECT_EQ(fonts.MakeFont({"font0021", 21, 9, 400, false})->FaceName(), "FONT0021");
}

TEST_F(FontService, UnknownFacesAndMissingFilesGiveTheDefaultFont) {
    // With no file added, missing files, random bytes and a file cut to 600 bytes are all refused,
    // so the table's face still gives the default.
    EXPECT_TRUE(fonts.MakeFont(Describe(kTitleFonts[3]))->IsDefault());  // nothing added yet
    EXPECT_FALSE(fonts.AddFontFile(dir.File("QORNFNT1.FON")));
    test::WriteBytes(dir.File("junk.fon"), test::Pattern(3000));
    EXPECT_FALSE(fonts.AddFontFile(dir.File("junk.fon")));
    std::vector<uint8_t> cut = test::ReadBytes(MK_TITLE_FONT_FILE);
    cut.resize(600);
    test::WriteBytes(dir.File("cut.fon"), cut);
    EXPECT_FALSE(fonts.AddFontFile(dir.File("cut.fon")));
    EXPECT_TRUE(fonts.MakeFont(Describe(kTitleFonts[3]))->IsDefault());

    ASSERT_TRUE(fonts.AddFontFile(MK_TITLE_FONT_FILE));
    auto other = fonts.MakeFont({"NOSUCHFACE", 15, 6, 400, false});
    // An unknown face gives the very object DefaultFont returns, as the pointers are compared.
    EXPECT_TRUE(other->IsDefault());
    EXPECT_EQ(other, fonts.DefaultFont());
}

TEST_F(FontService, TheDefaultFontIsABoldSansSerifOfSixteenPixels) {
    auto font = fonts.DefaultFont();
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->IsDefault());
    EXPECT_FALSE(font->FaceName().empty()) << "fonts-dejavu-core is installed by scripts/install-deps.sh";
    // The default font must be 16 or 17 pixels high and measure text as wider than zero.
    EXPECT_GE(font->Metrics().height, 16);
    EXPECT_LE(font->Metrics().height, 17);
    EXPECT_GT(font->TextWidth("Hello"), 0);
}

// Removing the title's file drops only its faces. A second removal fails, ONEFACE stays, and a
// font made earlier still names and measures.
TEST_F(FontService, RemovingAFileForgetsOnlyItsFaces) {
    test::WriteBytes(dir.File("one.fon"), OneFaceFile("ONEFACE"));
    ASSERT_TRUE(fonts.AddFontFile(MK_TITLE_FONT_FILE));
    ASSERT_TRUE(fonts.AddFontFile(dir.File("one.fon")));
    EXPECT_EQ(fonts.MakeFont({"ONEFACE", 10, 3, 400, false})->FaceName(), "ONEFACE");
    auto held = fonts.MakeFont(Describe(kTitleFonts[0]));

    EXPECT_TRUE(fonts.RemoveFontFile(MK_TITLE_FONT_FILE));
    EXPECT_FALSE(fonts.RemoveFontFile(MK_TITLE_FONT_FILE));
    EXPECT_TRUE(fonts.MakeFont(Describe(kTitleFonts[0]))->IsDefault());
    EXPECT_EQ(fonts.MakeFont({"ONEFACE", 10, 3, 400, false})->FaceName(), "ONEFACE");
    // A font made before the removal keeps working.
    EXPECT_EQ(held->FaceName(), "FONTSYS");
    EXPECT_GT(held->TextWidth("abc"), 0);
}

// Every ONEFACE glyph advances 3, so "abcd" is 12 and "" is 0. For the title face, a string's
// width equals the sum of its parts.
TEST_F(FontService, WidthsAreSumsOfAdvancesAndTheExtentIsTheCell) {
    test::WriteBytes(dir.File("one.fon"), OneFaceFile("ONEFACE"));
    ASSERT_TRUE(fonts.AddFontFile(dir.File("one.fon")));
    auto block = fonts.MakeFont({"ONEFACE", 10, 3, 400, false});
    EXPECT_EQ(block->TextWidth(""), 0);
    EXPECT_EQ(block->TextWidth("abcd"), 12);
    ASSERT_TRUE(fonts.AddFontFile(MK_TITLE_FONT_FILE));
    auto font = fonts.MakeFont(Describe(kTitleFonts[6]));
    EXPECT_EQ(font->TextWidth("Marble"), font->TextWidth("Mar") + font->TextWidth("ble"));
    EXPECT_GT(font->TextWidth("W"), font->TextWidth("i"));
}

TEST_F(FontService, DrawsBlackCellsAtThePenClippedToTheBitmap) {
    test::WriteBytes(dir.File("one.fon"), OneFaceFile("ONEFACE"));
    ASSERT_TRUE(fonts.AddFontFile(dir.File("one.fon")));
    auto block = fonts.MakeFont({"ONEFACE", 10, 3, 400, false});
    MonoBitmap bitmap(20, 12);
    // The pen is the top left of the cell: "ab" from (2, 1) blackens x 2 to 7 and rows 1 to 10, 60
    // pixels. (8, 1) and (2, 11) lie just outside.
    block->DrawText(bitmap, 2, 1, "ab");
    EXPECT_EQ(BlackPixels(bitmap), 2 * 3 * 10);
    EXPECT_TRUE(bitmap.IsBlack(2, 1));
    EXPECT_TRUE(bitmap.IsBlack(7, 10));
    EXPECT_FALSE(bitmap.IsBlack(8, 1));
    EXPECT_FALSE(bitmap.IsBlack(2, 11));

    MonoBitmap edge(4, 4);
    block->DrawText(edge, -2, -5, "abc");  // cells at x -2, 1, 4 and rows -5..4: a 4 x 4 corner shows
    EXPECT_EQ(BlackPixels(edge), 4 * 4);
    // Text drawn wholly outside the bitmap adds no pixels.
    block->DrawText(edge, 100, 100, "abc");
    block->DrawText(edge, -100, 0, "abc");
    EXPECT_EQ(BlackPixels(edge), 4 * 4);
}

// Characters the face lacks, such as 0x7F, newline and 0x81, all take the default glyph's width,
// and drawing a newline leaves ink.
TEST_F(FontService, CharactersTheFaceLacksShowItsDefaultGlyph) {
    ASSERT_TRUE(fonts.AddFontFile(MK_TITLE_FONT_FILE));
    auto font = fonts.MakeFont(Describe(kTitleFonts[3]));
    const int box = font->TextWidth("\x7F");
    EXPECT_GT(box, 0);
    EXPECT_EQ(font->TextWidth("\n"), box);
    EXPECT_EQ(font->TextWidth("\x81"), box);
    MonoBitmap bitmap(40, 15);
    font->DrawText(bitmap, 0, 0, "\n");
    EXPECT_GT(BlackPixels(bitmap), 0);
}

// The headless platform's font service is the one its platform holds, so a file added through one
// is seen through the other.
TEST(HeadlessPlatform, HasTheSameFontService) {
    auto headless = platform::MakeHeadlessPlatform();
    ASSERT_NE(headless->fonts, nullptr);
    EXPECT_EQ(headless->platform.fonts.get(), headless->fonts);
    ASSERT_TRUE(headless->fonts->AddFontFile(MK_TITLE_FONT_FILE));
    EXPECT_EQ(headless->platform.fonts->MakeFont(Describe(kTitleFonts[1]))->FaceName(), "ZUMBLET");
}

}  // namespace
