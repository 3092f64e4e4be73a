// SPDX-License-Identifier: GPL-3.0-or-later
// Text objects: layout and alignment, rendering into the image, drawing, the word
// under a click, word counts, the default font, and "IST" string lists.

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "shell/MarbleknotTitle.h"
#include "engine/ModuleHandlers.h"
#include "graphics/DibG.h"
#include "graphics/PalId.h"
#include "platform/fonts/FreeTypeFonts.h"
#include "platform/Platform.h"
#include "resources/ResFileWriter.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/support/TestSupport.h"
#include "text/FontTable.h"
#include "text/ListString.h"
#include "text/Text.h"
#include "text/TextLayout.h"

namespace {

constexpr uint8_t kLetters = 10;  // nearest entry to black in the test palette
constexpr uint8_t kPaper = 245;   // nearest entry to white
// No colour the text draws uses this index, so any pixel not 99 afterwards was changed by drawing.
constexpr uint8_t kScene = 99;

// Entries 10..245 are greys (i, i, i): black text lands on 10, white paper on 245.
std::array<Rgb, 256> GreyPalette() {
    // Entries 0..9 and 246..255 stay {0, 0, 0} from value-initialisation.
    std::array<Rgb, 256> p{};
    for (int i = 10; i <= 245; ++i) p[size_t(i)] = {uint8_t(i), uint8_t(i), uint8_t(i)};
    return p;
}

// The ink of an image: the bounding box of its letter pixels.
Rect InkOf(const TextImage& image) {
    // ink starts as a default Rect and grows by Union with each one-pixel cell; with no letter
    // pixels it stays as it started, which the tests treat as empty.
    Rect ink;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.At(x, y) == kLetters) ink = ink.Union({x, y, x + 1, y + 1});
    return ink;
}

// A scene surface filled with kScene.
struct Surface {
    Surface(int w, int h) {
        // The surface's colours don't matter: the tests compare palette indices only.
        std::array<uint8_t, 768> black{};
        palette.CreateFromRGB(black);
        dib.Create(w, h, &palette);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) dib.SetPixel({x, y}, kScene);
    }
    uint8_t At(int x, int y) const { return dib.GetPixel({x, y}); }
    int Count(uint8_t index) const {
        int n = 0;
        for (int y = 0; y < dib.GetHeight(); ++y)
            for (int x = 0; x < dib.GetWidth(); ++x) n += At(x, y) == index;
        return n;
    }
    CPalId palette;
    CDibG dib;
};

class TextTest : public ::testing::Test {
protected:
    // The title's font file must be added before each test: font 15 is a real font only with it,
    // and the default font is used otherwise.
    void SetUp() override { ASSERT_TRUE(headless->fonts->AddFontFile(MK_TITLE_FONT_FILE)); }

    // Default font 15 and style 4, the transparent style in the Styles cases; the text sits at 0,
    // 0 and its colours map into the grey test palette.
    CText Make(std::string text, int w, int h, int16_t flags = 0, int font = 15, int16_t style = 4) {
        TextDefaults d;
        d.fontNumber = font;
        d.style = style;
        return CText(TextContext::WithPalette(headless->platform.fonts.get(), palette), d, std::move(text), w, h, 0,
                     0, flags);
    }
    // An empty 1 x 1 text is made only to find which font a number resolves to.
    std::shared_ptr<platform::IFont> FontOf(int number) { return Make("", 1, 1, 0, number).Font(); }

    std::unique_ptr<platform::HeadlessPlatform> headless = platform::MakeHeadlessPlatform();
    std::array<Rgb, 256> palette = GreyPalette();
};

struct Placement {
    int16_t flags;
    const char* where;  // "centre", "left", "right" / "middle", "top", "bottom"
    const char* height;
};

class Alignment : public TextTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(Alignment, OneLineIn200By40) {
    const Placement& c = GetParam();
    CText text = Make("Hello there", 200, 40, c.flags);
    auto font = text.Font();
    // Expected positions come from this font's own width and metrics, so the test does not depend
    // on the font's sizes.
    const int w = font->TextWidth("Hello there");
    const int h = font->Metrics().height;
    const int lead = font->Metrics().externalLeading;
    ASSERT_EQ(text.lines.size(), 1u);
    const CText::Line& line = text.lines[0];
    const std::string where = c.where, height = c.height;
    // For w 80 in a width of 200: left gives 0, right 120, centre 60.
    EXPECT_EQ(line.x, where == "left" ? 0 : where == "right" ? 200 - w : (200 - w) / 2);
    // Middle centres the line together with its external leading: with h 16 and leading 2, (40 -
    // 18) / 2 = 11; bottom gives 24. Integer division rounds down.
    EXPECT_EQ(line.y, height == "top" ? 0 : height == "bottom" ? 40 - h : (40 - (h + lead)) / 2);
    EXPECT_EQ(line.width, w);
    EXPECT_EQ(line.height, h);
    // The bounds cover the line's cell, without the leading below it.
    EXPECT_EQ(text.textBounds, (Rect{line.x, line.y, line.x + w, line.y + h}));
    // The letters were drawn inside the line's cell.
    Rect ink = InkOf(text.image);
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_TRUE(text.textBounds.Contains(ink)) << ink.left << "," << ink.top << "," << ink.right << "," << ink.bottom;
}

// By this table the low byte picks the height (1 bottom, 2 and 3 top) and the next byte the side
// (1 right, 2 and 3 left); 0 centres both ways.
INSTANTIATE_TEST_SUITE_P(
    Flags, Alignment,
    ::testing::Values(Placement{0x000, "centre", "middle"}, Placement{0x202, "left", "top"},
                      Placement{0x100, "right", "middle"}, Placement{0x001, "centre", "bottom"},
                      Placement{0x300, "left", "middle"}, Placement{0x003, "centre", "top"},
                      Placement{0x101, "right", "bottom"}, Placement{0x201, "left", "bottom"}));

TEST_F(TextTest, CentredTextSitsInTheMiddleOfTheImage) {
    CText text = Make("Hello there", 200, 40);
    Rect ink = InkOf(text.image);
    // The ink is measured from glyph pixels rather than the cell, so only rough centring is
    // checked.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 100, 3);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 20, 4);
}

TEST_F(TextTest, BlocksOfLinesAreAlignedAsAWhole) {
    auto font = FontOf(15);
    const int h = font->Metrics().height;
    const int lead = font->Metrics().externalLeading;
    // One pixel wider than "go left" so one copy fits a line and two do not, forcing two lines.
    const int width = font->TextWidth("go left") + 1;
    CText middle = Make("go left go left", width, 80);
    ASSERT_EQ(middle.lines.size(), 2u);
    EXPECT_EQ(middle.lines[0].text, "go left");
    EXPECT_EQ(middle.lines[1].text, "go left");
    // Two steps of h + leading are centred as one block: with h 16 and leading 2, (80 - 36) / 2 =
    // 22, and the second line starts 18 below at 40.
    EXPECT_EQ(middle.lines[0].y, (80 - 2 * (h + lead)) / 2);
    EXPECT_EQ(middle.lines[1].y, middle.lines[0].y + h + lead);
    CText bottom = Make("go left go left", width, 80, CText::kAlignBottom);
    // At the bottom only the gap between lines takes leading: 80 - 32 - 2 = 46 and 80 - 16 = 64.
    EXPECT_EQ(bottom.lines[0].y, 80 - 2 * h - lead);
    EXPECT_EQ(bottom.lines[1].y, 80 - h);
    EXPECT_EQ(bottom.textBounds.bottom, 80);
}

TEST_F(TextTest, AShortTextWithALineFeedThatFitsStaysOneLine) {
    // The line feed stays in the line as a character because the whole text fits, yet it still
    // separates the two words.
    CText text = Make("ab\ncd", 200, 40);
    ASSERT_EQ(text.lines.size(), 1u);
    EXPECT_EQ(text.lines[0].text, "ab\ncd");
    EXPECT_EQ(text.CountWords(), 2);
}

TEST_F(TextTest, CarriageReturnAndLineFeedLeaveAnEmptyLineBetween) {
    auto font = FontOf(15);
    const int width = font->TextWidth("go left") + 1;
    // The carriage return and the line feed each end a line here, leaving an empty line that still
    // takes a full step.
    CText text = Make("go left\r\ngo left", width, 80, 0x202);
    ASSERT_EQ(text.lines.size(), 3u);
    EXPECT_EQ(text.lines[0].text, "go left");
    EXPECT_EQ(text.lines[1].text, "");
    EXPECT_EQ(text.lines[2].text, "go left");
    const int step = font->Metrics().height + font->Metrics().externalLeading;
    // With a step of 18 the third line starts at 36.
    EXPECT_EQ(text.lines[2].y, 2 * step);
    // The empty line takes no part in the bounds.
    EXPECT_EQ(text.textBounds.top, 0);
    // Bounds end at the third line's cell: 2 * 18 + 16 = 52 with those sizes.
    EXPECT_EQ(text.textBounds.bottom, 2 * step + font->Metrics().height);
}

TEST_F(TextTest, AnOverLongWordGetsItsOwnLineCutAtTheImageEdge) {
    const std::string word = "Supercalifragilistic";
    // Left, top, in a 60-wide box; the middle word is wider than 60 on its own.
    CText narrow = Make("a " + word + " b", 60, 60, 0x202);
    ASSERT_EQ(narrow.lines.size(), 3u);
    EXPECT_EQ(narrow.lines[1].text, word);
    EXPECT_GT(narrow.lines[1].width, 60);
    // Drawn as on a wide image, up to the narrow image's edge.
    CText wide = Make(word, 300, 60, 0x202);
    const int top = narrow.lines[1].y;
    int inkAtEdge = 0;
    for (int y = 0; y < narrow.lines[1].height; ++y) {
        for (int x = 0; x < 60; ++x) {
            ASSERT_EQ(narrow.image.At(x, top + y), wide.image.At(x, y)) << x << "," << y;
            // Letter pixels in the last ten columns show the word was drawn up to the edge, not
            // shrunk or dropped.
            inkAtEdge += x >= 50 && narrow.image.At(x, top + y) == kLetters;
        }
    }
    EXPECT_GT(inkAtEdge, 0);
}

TEST_F(TextTest, FitLineAndBreakLinesFollowTheBlanks) {
    auto font = FontOf(15);
    const int w = font->TextWidth("one two");
    // FitLine keeps text up to the last blank that fits; trailing blanks and a following line feed
    // are dropped, and a first word wider than the width comes back whole.
    EXPECT_EQ(FitLine(*font, "one two three", w), "one two");
    EXPECT_EQ(FitLine(*font, "one two   \nthree", w), "one two");
    EXPECT_EQ(FitLine(*font, "onetwothree four", w), "onetwothree");
    const int ab = font->TextWidth("ab ab");
    // The width holds exactly "ab ab", so the four words fall two to a line.
    EXPECT_EQ(BreakLines(*font, "ab ab ab ab", ab), (std::vector<std::string>{"ab ab", "ab ab"}));
    // Two line feeds in a row leave an empty line between.
    EXPECT_EQ(BreakLines(*font, "ab\n\nab ab ab", ab), (std::vector<std::string>{"ab", "", "ab ab", "ab"}));
    // A break whose rest fits is kept in the line, as a character.
    EXPECT_EQ(BreakLines(*font, "ab ab\r\nab", ab), (std::vector<std::string>{"ab ab", "\nab"}));
    // Empty text gives one empty line, not none, and blanks alone give an empty first line.
    EXPECT_EQ(BreakLines(*font, "", 0), (std::vector<std::string>{""}));
    EXPECT_EQ(BreakLines(*font, "   ", 0).front(), "");
}

// A font whose characters are all as wide as asked but for a hyphen, and which
// draws nothing.
class ArithmeticFont final : public platform::IFont {
public:
    ArithmeticFont(int advance, int hyphen) : advance_(advance), hyphen_(hyphen) {}
    const platform::FontMetrics& Metrics() const override { return metrics_; }
    int TextWidth(std::string_view text) override {
        int width = 0;
        // Each character adds advance_, except a hyphen, which adds hyphen_ and may be negative.
        for (char c : text) width += c == '-' ? hyphen_ : advance_;
        return width;
    }
    // Nothing is drawn, so only layout is tested with this font.
    void DrawText(platform::MonoBitmap&, int, int, std::string_view) override {}
    const std::string& FaceName() const override { return name_; }
    bool IsDefault() const override { return false; }

private:
    int advance_;
    int hyphen_;
    platform::FontMetrics metrics_{16, 12, 0};
    std::string name_ = "arithmetic";
};

TEST(TextWidths, SumsBeyondThirtyTwoBitsStayExact) {
    // Each character is 2^30 wide: seven of them are 7 * 2^30, beyond the 32-bit limit of 2^31 -
    // 1.
    constexpr int kAdvance = 1 << 30;
    ArithmeticFont font(kAdvance, kAdvance);
    const std::string text = "a bcd e";
    TextWidths widths(font, text);
    // Width(a, b) covers characters a to b - 1: (2, 5) is "bcd", three advances, and (4, 4) is
    // empty.
    EXPECT_EQ(widths.Width(0, 1), int64_t{kAdvance});
    EXPECT_EQ(widths.Width(0, text.size()), int64_t{kAdvance} * 7);
    EXPECT_EQ(widths.Width(2, 5), int64_t{kAdvance} * 3);
    EXPECT_EQ(widths.Width(4, 4), 0);
    // Only one character fits the widest width: each word gets its own line.
    EXPECT_EQ(BreakLines(font, text, std::numeric_limits<int>::max()), (std::vector<std::string>{"a", "bcd", "e"}));
}

TEST(TextWidths, ANegativeAdvanceStillCutsAtTheLastBlankThatFits) {
    // Widths from the start of "aa bb-- cc": 10 20 30 40 50 35 20 30 40 50. The cut
    // after "--" fits again although the ones before it do not.
    ArithmeticFont font(10, -15);
    // At 25, "aa" (20) and "aa bb--" (20) fit and "aa bb-- cc" (50) does not, so the cut falls
    // after the hyphens.
    EXPECT_EQ(FitLine(font, "aa bb-- cc", 25), "aa bb--");
    EXPECT_EQ(BreakLines(font, "aa bb-- cc", 25), (std::vector<std::string>{"aa bb--", "cc"}));
    // The same text with growing widths.
    ArithmeticFont growing(10, 10);
    // With hyphens of 10, "aa bb" is already 50, so every blank is a cut.
    EXPECT_EQ(BreakLines(growing, "aa bb-- cc", 25), (std::vector<std::string>{"aa", "bb--", "cc"}));
}

TEST_F(TextTest, TwoBlanksHoldAnEmptyWordForClicksButNotForTheCount) {
    // Two blanks between "two" and "three"; the text is placed left, top at 50, 100.
    CText text = Make("one two  three", 300, 40, 0x202);
    text.SetPos({50, 100});
    // The count sees three words, but clicks see four: an empty word 3 sits between the two
    // blanks.
    EXPECT_EQ(text.CountWords(), 3);
    auto font = text.Font();
    const int s = font->TextWidth(" ");
    const int two = font->TextWidth("one ");
    const int emptyWord = two + font->TextWidth("two ");
    // Offsets from the line start: word 2 after "one ", the empty word after "two ", and "three"
    // one more blank after that.
    const int three = emptyWord + s;
    const int y = 100 + 5;
    EXPECT_EQ(text.WordAt({50 + 1, y}), 1);
    EXPECT_EQ(text.WordAt({50 + two + 2, y}), 2);
    // A quarter of a blank past the first blank lands on the empty word 3.
    EXPECT_EQ(text.WordAt({50 + emptyWord + s / 4, y}), 3);  // in the second blank
    EXPECT_EQ(text.WordAt({50 + three + 3, y}), 4);
    const int end = three + font->TextWidth("three");
    // Up to half a blank past the last word's end still counts as that word; one pixel more is
    // outside.
    EXPECT_EQ(text.WordAt({50 + end + s / 2, y}), 4);
    EXPECT_EQ(text.WordAt({50 + end + s / 2 + 1, y}), -1);
    EXPECT_EQ(text.WordAt({49, y}), -1);   // outside the object
    // y 130 is inside the 40-high object (100 to 139) but below its only line.
    EXPECT_EQ(text.WordAt({60, 130}), -1);  // inside, below the line
}

TEST_F(TextTest, WordNumbersRunOnAcrossLines) {
    auto font = FontOf(15);
    // One pixel wider than "aa bb", so two words go on each of two lines.
    CText text = Make("aa bb cc dd", font->TextWidth("aa bb") + 1, 60, 0x202);
    ASSERT_EQ(text.lines.size(), 2u);
    const CText::Line& second = text.lines[1];
    EXPECT_EQ(text.LineAt({1, second.y + 2}), &second);
    // Numbering continues across lines: the second line starts with word 3.
    EXPECT_EQ(text.WordAt({1, second.y + 2}), 3);
    EXPECT_EQ(text.WordAt({font->TextWidth("cc ") + 1, second.y + 2}), 4);
}

TEST_F(TextTest, LinesReachHalfABlankBeyondTheirEnds) {
    CText text = Make("word", 200, 40);
    auto font = text.Font();
    const int s = font->TextWidth(" ");
    const CText::Line& line = text.lines[0];
    // A line's hit area reaches half a blank beyond each end and includes the pixel row at line.y
    // + height.
    EXPECT_EQ(text.LineAt({line.x - s / 2, line.y}), &line);
    EXPECT_EQ(text.LineAt({line.x + line.width + s / 2, line.y + line.height}), &line);
    EXPECT_EQ(text.LineAt({line.x - s / 2 - 1, line.y}), nullptr);
    EXPECT_EQ(text.LineAt({line.x, line.y + line.height + 1}), nullptr);
    EXPECT_EQ(text.LineAt({200, line.y}), nullptr);  // right edge excluded
}

TEST_F(TextTest, WordlessTextsAreNotClickable) {
    // Blanks and line breaks alone hold no word, so such texts ignore clicks.
    EXPECT_FALSE(Make("", 100, 20).IsClickable());
    EXPECT_FALSE(Make("  \r\n ", 100, 20).IsClickable());
    EXPECT_TRUE(Make(" x ", 100, 20).IsClickable());
}

struct StyleCase {
    int16_t style;
    bool transparent;
    uint8_t background;  // what the rectangle's background shows after drawing
};

class Styles : public TextTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(Styles, DrawOverAScene) {
    const StyleCase& c = GetParam();
    // At 10, 5 the 120 x 30 text covers x 10 to 129 and y 5 to 34, the inside test below.
    CText text = Make("Marbles", 120, 30, 0, 15, c.style);
    text.SetPos({10, 5});
    // Of these cases only style 4 is transparent.
    EXPECT_EQ(text.image.transparent, c.transparent);
    Surface scene(200, 50);
    text.Draw(scene.dib);
    EXPECT_GT(scene.Count(kLetters), 0);
    int background = 0, outside = 0;
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 200; ++x) {
            bool inside = x >= 10 && x < 130 && y >= 5 && y < 35;
            // Nothing outside the text's rectangle may change.
            if (!inside) outside += scene.At(x, y) != kScene;
            if (inside && scene.At(x, y) != kLetters) background += scene.At(x, y) == c.background;
        }
    }
    EXPECT_EQ(outside, 0);
    // Every pixel inside the rectangle is either a letter or the expected background: the scene
    // for style 4, paper for 0, index 0 for 1 and -3.
    EXPECT_EQ(background, 120 * 30 - scene.Count(kLetters));
}

INSTANTIATE_TEST_SUITE_P(Cases, Styles,
                         ::testing::Values(StyleCase{4, true, kScene}, StyleCase{0, false, kPaper},
                                           StyleCase{1, false, 0}, StyleCase{-3, false, 0}));

TEST_F(TextTest, DrawingIsClippedToTheAreaAndTheSurface) {
    // Style 0 is opaque, so every drawn pixel differs from the scene.
    CText text = Make("Marbles everywhere", 150, 30, 0, 15, 0);
    Surface scene(100, 20);
    // At -20, -10 the 150 x 30 text would cover x -20 to 129 and y -10 to 19; the area cuts it to
    // x below 40.
    text.SetPos({-20, -10});
    Rect area{0, 0, 40, 20};
    text.Draw(scene.dib, &area);
    for (int y = 0; y < 20; ++y) {
        // Exactly columns 0 to 39 change: the area limits the right side and the surface's edges
        // the left and top.
        for (int x = 0; x < 100; ++x) EXPECT_EQ(scene.At(x, y) != kScene, x < 40) << x << "," << y;
    }
    // A text entirely off the surface changes nothing.
    text.SetPos({500, 500});
    Surface untouched(100, 20);
    text.Draw(untouched.dib);
    EXPECT_EQ(untouched.Count(kScene), 100 * 20);
}

TEST_F(TextTest, FontTwelveAndOtherNumbersOutsideTheTableUseTheDefaultFont) {
    EXPECT_FALSE(FontOf(15)->IsDefault());
    // 12 falls back to the default font like any number outside the table.
    for (int number : {12, -1, 1, 99, 37}) EXPECT_TRUE(FontOf(number)->IsDefault()) << number;
    CText twelve = Make("Hello", 200, 40, 0, 12);
    CText other = Make("Hello", 200, 40, 0, 99);
    CText zero = Make("Hello", 200, 40, 0, 0);
    EXPECT_EQ(twelve.image.pixels, other.image.pixels);
    // Font 0 draws differently from 12, so it does not fall back the way 12 and 99 do.
    EXPECT_NE(twelve.image.pixels, zero.image.pixels);
    EXPECT_EQ(twelve.lines[0].height, headless->fonts->DefaultFont()->Metrics().height);
}

TEST_F(TextTest, WithoutTheFontFileEveryNumberDrawsInTheDefaultFont) {
    // A font service without the title's font file: even number 21 resolves to the default font.
    platform::FreeTypeFontService bare;
    TextDefaults d;
    d.fontNumber = 21;
    CText without(TextContext::WithPalette(&bare, palette), d, "Hello", 200, 40, 0, 0, 0);
    EXPECT_TRUE(without.Font()->IsDefault());
    EXPECT_EQ(without.image.pixels, Make("Hello", 200, 40, 0, 12).image.pixels);
}

TEST_F(TextTest, RenderingAnswersZeroWhenNoImageCanBeMade) {
    // A width of -1 makes no image: Render gives 0, no lines are laid out, and Draw leaves the
    // scene alone.
    CText text = Make("Hello", -1, 20);
    EXPECT_FALSE(text.image.pixelsValid);
    EXPECT_EQ(text.Render("Hello", 5000, 5000), 0);
    EXPECT_TRUE(text.lines.empty());
    Surface scene(50, 50);
    text.Draw(scene.dib);
    EXPECT_EQ(scene.Count(kScene), 50 * 50);
    // After the failed render, Render gives 1 for 0 x 0 and for 100 x 20, and the latter draws
    // letters.
    EXPECT_EQ(text.Render("Hello", 0, 0), 1);
    EXPECT_EQ(text.Render("Hello", 100, 20), 1);
    EXPECT_GT(InkOf(text.image).Width(), 0);
}

TEST_F(TextTest, EmptyTextLeavesABlankImage) {
    CText text = Make("", 30, 10, 0, 15, 0);
    EXPECT_TRUE(text.image.pixelsValid);
    EXPECT_TRUE(text.lines.empty());
    EXPECT_TRUE(text.textBounds.IsEmpty());
    for (uint8_t p : text.image.pixels) EXPECT_EQ(p, 0);
    // A 30-pixel row is stored in 32 bytes.
    EXPECT_EQ(text.image.stride, 32);
}

TEST_F(TextTest, SetStringAndSetRectRenderAgain) {
    CText text = Make("Hi", 100, 20);
    text.SetString("Hello again");
    EXPECT_EQ(text.lines[0].text, "Hello again");
    // SetRect renders again at the new size with the kept text, which now wraps into two lines at
    // 60 wide.
    text.SetRect({5, 6, 65, 86});
    EXPECT_EQ(text.Bounds(), (Rect{5, 6, 65, 86}));
    EXPECT_EQ(text.image.width, 60);
    EXPECT_EQ(text.image.height, 80);
    EXPECT_EQ(text.text, "Hello again");
    EXPECT_EQ(text.lines.size(), 2u);
}

TEST(ListString, StringsCountFromOneAfterTheHeader) {
    // The literal is split after \x02 so that "f" is not read as another hex digit; the length 23
    // includes the literal's own final NUL, so "fourth" is terminated.
    const std::string bytes("\x01\x02" "first\0second\0\0fourth", 23);
    std::vector<uint8_t> item(bytes.begin(), bytes.end());
    struct Case {
        int n;
        const char* expected;
    };
    // A number past the last string, zero or negative gives an empty string.
    for (Case c : {Case{1, "first"}, Case{2, "second"}, Case{3, ""}, Case{4, "fourth"}, Case{5, ""}, Case{0, ""},
                   Case{-2, ""}})
        EXPECT_EQ(ListStringAt(item, c.n), c.expected) << c.n;
    // Items too short for a header, or holding only the header, give empty strings; {0, 0, 'x', 0}
    // holds string 1 only.
    EXPECT_EQ(ListStringAt(std::vector<uint8_t>{'a'}, 1), "");
    EXPECT_EQ(ListStringAt(std::vector<uint8_t>{0, 0}, 1), "");
    EXPECT_EQ(ListStringAt(std::vector<uint8_t>{0, 0, 'x', 0}, 2), "");
}

class ListFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ResFileWriter module4;
        // Two header bytes, then each string with its NUL (size + 1 bytes).
        std::vector<uint8_t> clues = {0, 0};
        for (const char* s : {"Find the red marble", "then go left"}) {
            clues.insert(clues.end(), s, s + std::string(s).size() + 1);
        }
        // Header, 10000 'x', a NUL, then "end" without a NUL at the item's end.
        std::vector<uint8_t> long_(2, 0);
        long_.resize(10002, 'x');
        long_.push_back(0);
        long_.insert(long_.end(), {'e', 'n', 'd'});
        ASSERT_TRUE(module4.Add("IST", 4800, clues));
        ASSERT_TRUE(module4.Add("IST", 4801, long_));
        ASSERT_TRUE(module4.WriteFile(dir.File("MrblKnt4.res")));
        // The engine reads from the temporary folder with module 4 running, and module 4's file is
        // opened before each test.
        engine.install.resourcePath = dir.Path();
        engine.install.shortCode = "MrblKnt";
        engine.module.currentModule = 4;
        ASSERT_TRUE(engine.OpenResourceFile(4, false));
    }
    test::TempDir dir;
    std::unique_ptr<platform::HeadlessPlatform> headless = platform::MakeHeadlessPlatform();
    CMarbleknotTitle engine{headless->platform, ""};
};

TEST_F(ListFiles, GetListStringReadsTheRunningModulesList) {
    // Numbers 800 and 4800 both reach "IST" 4800 while module 4 runs.
    EXPECT_EQ(GetListString(engine.spriteHost, 800, 1), "Find the red marble");
    EXPECT_EQ(GetListString(engine.spriteHost, 4800, 2), "then go left");
    EXPECT_EQ(GetListString(engine.spriteHost, 800, 3), "");
    EXPECT_EQ(GetListString(engine.spriteHost, 802, 1), "");  // no such list
    EXPECT_EQ(GetListString(engine.spriteHost, 801, 2), "end");  // across read chunks, unterminated
    // The 10000-byte first string is read whole.
    EXPECT_EQ(GetListString(engine.spriteHost, 801, 1), std::string(10000, 'x'));
    engine.CloseResourceFile(4);
    // Once module 4's file is closed, every list reads as empty.
    EXPECT_EQ(GetListString(engine.spriteHost, 800, 1), "");
}

// The engine adds the title's font file from the resource folder at start and
// removes it at the end; without it the title runs on in the default font.
class FontFileTitle : public CMarbleknotTitle {
public:
    FontFileTitle(platform::Platform& p, std::string folder) : CMarbleknotTitle(p, ""), folder_(std::move(folder)) {}

protected:
    bool FindResourceFolder() override {
        // The engine is given the temporary folder instead of looking for its resource folder.
        install.resourcePath = folder_;
        return true;
    }

private:
    std::string folder_;
};

TEST(EngineFonts, TheFontFileIsAddedForTheRunOnly) {
    test::TempDir dir;
    // The copy's name is lower case, and EngineInit still finds it, as fontFilePath shows.
    test::WriteBytes(dir.File("qornfnt1.fon"), test::ReadBytes(MK_TITLE_FONT_FILE));  // as copied from a CD
    auto headless = platform::MakeHeadlessPlatform();
    FontFileTitle title(headless->platform, dir.Path());
    title.EngineInit();
    EXPECT_EQ(title.display.fontFilePath, dir.File("qornfnt1.fon"));
    // While the file is added this face gives a real font; after EngineShutdown the same request
    // gives the default font.
    EXPECT_EQ(headless->fonts->MakeFont({"FONT0021", 21, 9, 400, false})->FaceName(), "FONT0021");
    title.EngineStart();
    title.EngineShutdown();
    EXPECT_TRUE(title.display.fontFilePath.empty());
    EXPECT_TRUE(headless->fonts->MakeFont({"FONT0021", 21, 9, 400, false})->IsDefault());
}

TEST(EngineFonts, AMissingFontFileIsToldOnceAndTextsUseTheDefaultFont) {
    test::TempDir dir;
    auto headless = platform::MakeHeadlessPlatform();
    FontFileTitle title(headless->platform, dir.Path());
    ::testing::internal::CaptureStderr();
    title.EngineInit();
    std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("QORNFNT1.FON"), std::string::npos) << told;
    // The missing file is reported on exactly one line of standard error.
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1);
    EXPECT_TRUE(title.display.fontFilePath.empty());
    std::array<Rgb, 256> palette = GreyPalette();
    // Built with the title's own text defaults, so the fallback is what a module's text would get.
    CText text(TextContext::WithPalette(headless->platform.fonts.get(), palette), title.display.textDefaults, "Hello", 100, 20,
               0, 0, 0);
    EXPECT_TRUE(text.Font()->IsDefault());
    EXPECT_GT(InkOf(text.image).Width(), 0);
}

}  // namespace

namespace {

TEST(TextDefaults, ModuleEntryResetsColoursAndStyleButNotTheFont) {
    TextDefaults d;
    // Defaults: font 0, black on white, style 4.
    EXPECT_EQ(d.fontNumber, 0);
    EXPECT_EQ(d.foreground, (Rgb{0, 0, 0}));
    EXPECT_EQ(d.background, (Rgb{255, 255, 255}));
    EXPECT_EQ(d.style, 4);
    d.fontNumber = 21;
    d.foreground = ColourOfCode(2);
    d.background = ColourOfCode(7);
    d.style = 0;
    // Colours and style go back to their defaults while the font number 21 is kept.
    d.ResetColoursAndStyle();
    EXPECT_EQ(d.fontNumber, 21);
    EXPECT_EQ(d.foreground, (Rgb{0, 0, 0}));
    EXPECT_EQ(d.background, (Rgb{255, 255, 255}));
    EXPECT_EQ(d.style, 4);
}

}  // namespace

namespace {

// Text objects on the engine's screen: drawn by the compositor after the backdrop,
// only where the screen is being recomposed, in colours of the engine's palette.
class ComposedTexts : public gfx_test::EngineTest {
protected:
    CText& AddText(std::string text, Rect r, int16_t style) {
        // Starts from the engine's defaults, uses font 21 and the given style, and places the text
        // at r's top-left with r's size.
        TextDefaults d = engine->display.textDefaults;
        d.fontNumber = 21;
        d.style = style;
        // The list owns each text through a unique_ptr, so the returned reference stays valid when
        // the vector grows.
        engine->module.texts.push_back(std::make_unique<CText>(engine->MakeTextContext(), d, std::move(text), r.Width(),
                                                        r.Height(), r.left, r.top, 0));
        return *engine->module.texts.back();
    }
    // The work surface shows the image at the text's place.
    bool Shows(const CText& text) {
        // Every pixel of the text's rectangle on the work surface must equal the image's pixel.
        for (int y = 0; y < text.height; ++y)
            for (int x = 0; x < text.width; ++x)
                if (engine->display.workSurface->GetPixel({text.x + x, text.y + y}) != text.image.At(x, y)) return false;
        return true;
    }
};

TEST_F(ComposedTexts, AreDrawnWhereTheScreenIsRecomposed) {
    test::WriteBytes(dir.File("QORNFNT1.FON"), test::ReadBytes(MK_TITLE_FONT_FILE));
    Start();
    ASSERT_FALSE(engine->display.fontFilePath.empty());
    CText& text = AddText("Marbles", {100, 200, 220, 230}, 0);
    EXPECT_FALSE(text.Font()->IsDefault());
    // Letters and paper in the engine's palette.
    const int letters = engine->NearestColour({0, 0, 0}, 10, 245);
    const int paper = engine->NearestColour({255, 255, 255}, 10, 245);
    ASSERT_NE(letters, paper);
    int letterPixels = 0;
    for (int y = 0; y < text.height; ++y)
        for (int x = 0; x < text.width; ++x) {
            // Style 0 is opaque, so every image pixel is either a letter or paper.
            ASSERT_TRUE(text.image.At(x, y) == letters || text.image.At(x, y) == paper);
            letterPixels += text.image.At(x, y) == letters;
        }
    EXPECT_GT(letterPixels, 0);

    // A null rectangle marks the whole screen; Flush then recomposes it with the text.
    engine->Invalidate(nullptr);
    engine->Flush(0);
    EXPECT_TRUE(Shows(text));

    // Changed but not invalidated: a dirty rectangle elsewhere leaves the old picture.
    text.SetString("Other words");
    EXPECT_FALSE(Shows(text));
    Rect elsewhere{0, 0, 10, 10};
    engine->Invalidate(&elsewhere);
    engine->Flush(0);
    EXPECT_FALSE(Shows(text));
    // A text that meets a dirty rectangle is drawn whole.
    Rect part{150, 210, 160, 220};
    engine->Invalidate(&part);
    engine->Flush(0);
    EXPECT_TRUE(Shows(text));
}

TEST_F(ComposedTexts, TransparentTextsLeaveTheBackdropBetweenTheLetters) {
    test::WriteBytes(dir.File("QORNFNT1.FON"), test::ReadBytes(MK_TITLE_FONT_FILE));
    Start();
    CText& text = AddText("Marbles", {100, 200, 220, 230}, 4);
    engine->Invalidate(nullptr);
    engine->Flush(0);
    int backdrop = 0;
    for (int y = 0; y < text.height; ++y)
        for (int x = 0; x < text.width; ++x) {
            Point p{text.x + x, text.y + y};
            // Index 0 marks the gaps of a transparent text, where the backdrop shows through.
            if (text.image.At(x, y) == 0) {
                EXPECT_EQ(engine->display.workSurface->GetPixel(p), engine->display.backdropSurface->GetPixel(p));
                ++backdrop;
            } else {
                EXPECT_EQ(engine->display.workSurface->GetPixel(p), text.image.At(x, y));
            }
        }
    EXPECT_GT(backdrop, 0);
}

// A click on a word of a clickable text reaches the module with that word's index.
namespace clicked {
// Plain globals, because the handler is a bare function pointer that cannot carry the test's
// state.
CText* text = nullptr;
int word = -1;
int16_t Record(CText* t, int w) {
    text = t;
    word = w;
    return 1;
}
}  // namespace clicked

TEST_F(ComposedTexts, AClickOnTheSecondWordReachesTheModule) {
    test::WriteBytes(dir.File("QORNFNT1.FON"), test::ReadBytes(MK_TITLE_FONT_FILE));
    Start();
    CText& text = AddText("red blue green", {100, 200, 400, 240}, 4);
    // Static, so the handlers live past the engine's use of the pointer; the pointer is cleared at
    // the end.
    static ModuleHandlers handlers;
    handlers.TextClicked = clicked::Record;
    engine->module.handlers = &handlers;
    // Walk along the middle of the text to the first point of its second word.
    const int y = text.y + text.height / 2;
    int firstWord = -1;
    Point second{-1, -1};
    int secondWord = -1;
    // Scans along the middle row until the word number changes; a set second.x ends the loop.
    for (int x = text.x; x < text.x + text.width && second.x < 0; ++x) {
        int w = text.WordAt({x, y});
        // A negative number means no word lies under the point.
        if (w < 0) continue;
        if (firstWord < 0) firstWord = w;
        if (w != firstWord) {
            second = {x, y};
            secondWord = w;
        }
    }
    ASSERT_GE(second.x, 0) << "no second word found under the line";
    EXPECT_EQ(firstWord, 1);
    EXPECT_EQ(secondWord, 2);
    // Cleared before each click so that a value from an earlier call cannot pass the check.
    clicked::text = nullptr;
    clicked::word = -1;
    engine->HandleClick(second);
    EXPECT_EQ(clicked::text, &text);
    EXPECT_EQ(clicked::word, secondWord);
    // Outside every word nothing reaches the module.
    clicked::text = nullptr;
    // 10, 10 lies outside the text's rectangle.
    engine->HandleClick({10, 10});
    EXPECT_EQ(clicked::text, nullptr);
    // The engine is left without the test's handlers afterwards.
    engine->module.handlers = nullptr;
}

}  // namespace
