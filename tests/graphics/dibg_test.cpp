// SPDX-License-Identifier: GPL-3.0-or-later
// The 8-bit drawing surface: creation, row order, colour matching, copies and
// sprite blits, presentation.

#include <gtest/gtest.h>

#include <numeric>

#include "graphics/Exceptions.h"
#include "graphics/DibG.h"
#include "graphics/PalId.h"
#include "graphics/PaletteEffects.h"
#include "platform/display/HeadlessDisplay.h"
#include "tests/graphics/GraphicsFixture.h"

namespace {

using gfx_test::TestSprite;

// Runs each test in both row orders.
class DibTest : public gfx_test::RowOrderTest {
protected:
    // A surface whose pixel (x, y) holds (x + 16 * y) & 0xFF, and never 0 unless asked.
    static void Pattern(CDibG& s, bool avoidZero = true) {
        // The stored value is (x + 16 * y) truncated to a byte: (3, 1) gives 19, and (0, 16) gives
        // 256, which wraps to 0 and is then written as 1 while avoidZero is set.
        for (int y = 0; y < s.GetHeight(); ++y) {
            for (int x = 0; x < s.GetWidth(); ++x) {
                uint8_t v = static_cast<uint8_t>(x + 16 * y);
                s.SetPixelXY(x, y, avoidZero && v == 0 ? 1 : v);
            }
        }
    }
};

// Every TEST_P of DibTest runs twice, once with kDibBottomUp and once with kDibTopDown, and
// RowOrderName names each run.
INSTANTIATE_TEST_SUITE_P(RowOrders, DibTest, ::testing::Values(kDibBottomUp, kDibTopDown), gfx_test::RowOrderName);

// Each case pairs a surface width with the stride that width is expected to round up to.
struct StrideCase {
    int width;
    int stride;
};
class DibStrideTest : public ::testing::TestWithParam<StrideCase> {};
// The stride is the width rounded up to a multiple of four, and the image size is the three rows
// times that stride: width 13 gives a stride of 16 and 48 bytes.
TEST_P(DibStrideTest, RowsArePaddedToFourBytes) {
    CDibG s;
    s.Create(GetParam().width, 3, nullptr);
    EXPECT_EQ(s.GetStride(), GetParam().stride);
    EXPECT_EQ(s.GetImageSize(), static_cast<size_t>(3 * GetParam().stride));
}
// Width 1 rounds up to 4 and width 5 to 8, while 4 and 640 are already multiples of four and stay
// as they are.
INSTANTIATE_TEST_SUITE_P(Widths, DibStrideTest,
                         ::testing::Values(StrideCase{13, 16}, StrideCase{640, 640}, StrideCase{1, 4}, StrideCase{4, 4},
                                           StrideCase{5, 8}));

// A width of 640 needs no padding, so each row is exactly 640 bytes apart. In bottom-up order, row
// 0 starts at the last memory row, 479 * 640 = 306560.
TEST_P(DibTest, RowTableFollowsTheRowOrder) {
    CDibG s;
    s.Create(640, 480, nullptr);
    const bool bottomUp = GetParam() == kDibBottomUp;
    EXPECT_EQ(s.RowOffset(0), bottomUp ? 479u * 640u : 0u);
    EXPECT_EQ(s.RowOffset(479), bottomUp ? 0u : 479u * 640u);
    // A byte is written straight into memory where row 0 is stored and then read back through the
    // coordinate API. This shows that GetPixelXY goes through the row table.
    s.GetBits()[bottomUp ? 479 * 640 : 0] = 77;
    EXPECT_EQ(s.GetPixelXY(0, 0), 77);
    s.SetPixelXY(3, 1, 9);
    // Pixel (3, 1) lies in memory row 478 when the surface is bottom-up and in row 1 when it is
    // top-down. The test expects PixelOffsetXY to give that same byte index.
    EXPECT_EQ(s.GetBits()[(bottomUp ? 478 : 1) * 640 + 3], 9);
    EXPECT_EQ(s.PixelOffsetXY(3, 1), static_cast<size_t>((bottomUp ? 478 : 1) * 640 + 3));
}

// A Create on a surface that already exists is expected to change nothing: the size, the contents
// and the inclusive rectangle 0..19 by 0..9 all stay from the first Create.
TEST_P(DibTest, SecondCreateLeavesTheSurface) {
    CDibG s;
    s.Create(20, 10, nullptr);
    s.Fill(5);
    s.Create(40, 30, nullptr);
    EXPECT_EQ(s.GetSize(), (Point{20, 10}));
    EXPECT_EQ(s.GetPixelXY(19, 9), 5);
    EXPECT_EQ(s.GetRect(), (InclusiveRect{0, 0, 19, 9}));
}

// Zero or negative dimensions, and 100000 x 100000 (ten billion bytes), must each throw
// CVtrExceptionMemory. After the throw the surface must not be valid.
TEST_P(DibTest, ImpossibleSizesRaiseTheMemoryError) {
    for (Point size : {Point{0, 10}, Point{10, 0}, Point{-5, 10}, Point{100000, 100000}}) {
        CDibG s;
        EXPECT_THROW(s.Create(size.x, size.y, nullptr), CVtrExceptionMemory) << size.x << "x" << size.y;
        EXPECT_FALSE(s.IsValid());
    }
}

// Destroy is what allows a later Create to take a new size, unlike the repeated Create above.
TEST_P(DibTest, DestroyReturnsToNotCreated) {
    CDibG s;
    s.Create(8, 8, nullptr);
    s.Destroy();
    EXPECT_FALSE(s.IsCreated());
    EXPECT_FALSE(s.IsValid());
    s.Create(4, 2, nullptr);
    EXPECT_EQ(s.GetSize(), (Point{4, 2}));
}

// With one row, flipping must leave every byte as it was. With three rows, row 0 must take the old
// row 2, whose pixel at x = 2 is 2 + 16 * 2 = 34.
TEST_P(DibTest, FlipVerticalExchangesRows) {
    CDibG one;
    one.Create(5, 1, nullptr);
    Pattern(one);
    std::vector<uint8_t> before(one.GetBits(), one.GetBits() + one.GetImageSize());
    one.FlipVertical();
    EXPECT_EQ(std::vector<uint8_t>(one.GetBits(), one.GetBits() + one.GetImageSize()), before);

    CDibG three;
    three.Create(5, 3, nullptr);
    Pattern(three);
    three.FlipVertical();
    EXPECT_EQ(three.GetPixelXY(2, 0), 2 + 32);
    EXPECT_EQ(three.GetPixelXY(2, 1), 2 + 16);
    EXPECT_EQ(three.GetPixelXY(2, 2), 2);
}

// The order passed to LoadBits describes the buffer, not the surface. Top-down puts the first 4
// bytes in y = 0, and bottom-up puts them in y = 2, whichever order the surface itself uses.
TEST_P(DibTest, LoadBitsReversesRowsOfTheOtherOrder) {
    CDibG s;
    s.Create(4, 3, nullptr);
    std::vector<uint8_t> rows = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};  // memory order as given
    s.LoadBits(rows, kDibTopDown);
    EXPECT_EQ(s.GetPixelXY(0, 0), 1);
    EXPECT_EQ(s.GetPixelXY(0, 2), 3);
    s.LoadBits(rows, kDibBottomUp);
    EXPECT_EQ(s.GetPixelXY(0, 0), 3);
    EXPECT_EQ(s.GetPixelXY(0, 2), 1);
}

// A target that was never created is built to match the source, and the colour table is copied
// along with the pixels.
TEST_P(DibTest, CopyFromCopiesPixelsAndColoursOfTheSameSizeOnly) {
    CDibG source;
    source.Create(6, 4, nullptr);
    Pattern(source);
    source.ColourTable()[5] = 99;
    CDibG copy;
    copy.CopyFrom(source, true);  // made like the source
    EXPECT_EQ(copy.GetPixelXY(5, 3), source.GetPixelXY(5, 3));
    EXPECT_EQ(copy.ColourTable()[5], 99);

    // A target 7 wide cannot take a 6-wide source, so its fill of 3 is kept.
    CDibG other;
    other.Create(7, 4, nullptr);
    other.Fill(3);
    other.CopyFrom(source, true);
    EXPECT_EQ(other.GetPixelXY(5, 3), 3);

    CDibG empty;
    CDibG target;
    target.Create(2, 2, nullptr);
    // Copying from a surface that was never created throws the memory error.
    EXPECT_THROW(target.CopyFrom(empty, false), CVtrExceptionMemory);
}

// The destination rectangle starts at (8, 4) and is 8 x 5, so columns 8..15 and rows 4..8 must
// match the source shifted by the start point. Every other pixel must keep the fill of 200.
TEST_P(DibTest, CopyRectCopiesExactlyTheRectangle) {
    CDibG source;
    source.Create(32, 16, nullptr);
    Pattern(source);
    // 4-aligned and unaligned rectangles give the same picture.
    for (Point from : {Point{4, 2}, Point{5, 3}}) {
        CDibG target;
        target.Create(32, 16, nullptr);
        target.Fill(200);
        target.CopyRect(source, from, {8, 4}, {8, 5});
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 32; ++x) {
                bool inside = x >= 8 && x < 16 && y >= 4 && y < 9;
                uint8_t want = inside ? source.GetPixelXY(from.x + x - 8, from.y + y - 4) : 200;
                ASSERT_EQ(target.GetPixelXY(x, y), want) << x << "," << y;
            }
        }
    }
}

// Copying 10 x 10 from (4, 4) to (6, 6) is cut to the 2 x 2 that fits in the target, columns and
// rows 6..7. Pixel (5, 5) keeps the 0 a fresh surface reads as.
TEST_P(DibTest, CopyRectCutsWhatLiesOutsideEitherSurface) {
    CDibG source;
    source.Create(8, 8, nullptr);
    source.Fill(9);
    CDibG target;
    target.Create(8, 8, nullptr);
    target.CopyRect(source, {4, 4}, {6, 6}, {10, 10});
    EXPECT_EQ(target.GetPixelXY(7, 7), 9);
    EXPECT_EQ(target.GetPixelXY(5, 5), 0);
}

// A source made only of zeros must leave every target byte as it was.
TEST_P(DibTest, TransparentCopySkipsZeros) {
    CDibG zeros;
    zeros.Create(16, 8, nullptr);
    CDibG target;
    target.Create(16, 8, nullptr);
    Pattern(target);
    std::vector<uint8_t> before(target.GetBits(), target.GetBits() + target.GetImageSize());
    target.CopyRectTransparent(zeros, {0, 0}, {0, 0}, {16, 8});
    EXPECT_EQ(std::vector<uint8_t>(target.GetBits(), target.GetBits() + target.GetImageSize()), before);

    CDibG mixed;
    mixed.Create(16, 8, nullptr);
    mixed.SetPixelXY(1, 1, 42);
    // The only non-zero source pixel, (1, 1), lands at (4 + 1, 2 + 1) = (5, 3). The zero that maps
    // to (4, 2) keeps the old pattern byte.
    target.CopyRectTransparent(mixed, {0, 0}, {4, 2}, {3, 3});
    EXPECT_EQ(target.GetPixelXY(5, 3), 42);
    EXPECT_EQ(target.GetPixelXY(4, 2), before[target.PixelOffsetXY(4, 2)]);
}

// The destination rectangle runs from x = -10 to 10, so destination column x maps to source column
// (x + 10) / 2. Column 2 gives 6, so 106, and column 9 gives 9.5, which is read as 109. The two
// destination rows both take the single source row.
TEST_P(DibTest, StretchCopyWithANegativeLeftSamplesFromThere) {
    CDibG source;
    source.Create(10, 1, nullptr);
    for (int x = 0; x < 10; ++x) source.SetPixelXY(x, 0, static_cast<uint8_t>(100 + x));
    CDibG target;
    target.Create(20, 2, nullptr);
    // 10 source columns over 20 destination columns: x step one half.
    target.StretchCopy(source, {-10, 0, 10, 2}, {0, 0, 10, 1});
    EXPECT_EQ(target.GetPixelXY(0, 0), 105);  // 10 x step = 5
    EXPECT_EQ(target.GetPixelXY(1, 0), 105);
    EXPECT_EQ(target.GetPixelXY(2, 0), 106);
    EXPECT_EQ(target.GetPixelXY(9, 1), 109);
    EXPECT_EQ(target.GetPixelXY(10, 0), 0);  // past the destination rectangle
}

// The rectangle {4, 4, 0, 0} is treated as {0, 0, 4, 4}. Eight source pixels over four destination
// pixels is a step of 2, so (1, 1) reads (2, 2) and (3, 2) reads (6, 4).
TEST_P(DibTest, StretchCopyShrinksAndNormalisesRectangles) {
    CDibG source;
    source.Create(8, 8, nullptr);
    Pattern(source);
    CDibG target;
    target.Create(4, 4, nullptr);
    target.StretchCopy(source, {4, 4, 0, 0}, {0, 0, 8, 8});  // given right to left
    EXPECT_EQ(target.GetPixelXY(1, 1), source.GetPixelXY(2, 2));
    EXPECT_EQ(target.GetPixelXY(3, 2), source.GetPixelXY(6, 4));
    target.Fill(7);
    // A destination rectangle of zero width must draw nothing, so the fill of 7 stays.
    target.StretchCopy(source, {1, 1, 1, 3}, {0, 0, 8, 8});  // empty destination
    EXPECT_EQ(target.GetPixelXY(1, 1), 7);
}

// The hot spot {1, 1} places the sprite's top-left pixel at (5 - 1, 5 - 1) = (4, 4). The '.' in
// the middle of the first row leaves the fill of 1 at (5, 4).
TEST_P(DibTest, SpritesDrawAtTheHotSpotAndSkipZeros) {
    CDibG s;
    s.Create(16, 16, nullptr);
    s.Fill(1);
    TestSprite sprite({"2.2", ".3.", "444"}, {1, 1});
    s.DrawSprite(sprite.Bits(), {5, 5}, true);
    EXPECT_EQ(s.GetPixelXY(4, 4), 2);
    EXPECT_EQ(s.GetPixelXY(5, 4), 1);
    EXPECT_EQ(s.GetPixelXY(5, 5), 3);
    EXPECT_EQ(s.GetPixelXY(6, 6), 4);
    s.DrawSprite(sprite.Bits(), {5, 5}, false);
    EXPECT_EQ(s.GetPixelXY(5, 5), 2);
    // Once the sprite is no longer transparent, its zero pixels are written too, so (6, 5) becomes
    // 0.
    sprite.SetTransparent(false);
    s.DrawSprite(sprite.Bits(), {5, 5}, false);
    EXPECT_EQ(s.GetPixelXY(6, 5), 0);
}

// Rows long enough to be copied several bytes at a time, with every index next to
// a zero and to every other, starting at every offset of a word and cut to
// widths around the block sizes.
TEST_P(DibTest, WideSpritesSkipExactlyTheZeros) {
    // The sprite is 45 x 23 bytes, drawn at y = 3 on a 64 x 32 surface, so it spans rows 3..25.
    constexpr int kWidth = 45;
    constexpr int kHeight = 23;
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth * kHeight));
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Runs of zeros of growing length between the values 1..255, 128 and 255 often.
        const size_t v = i * 7 % 263;
        // v is i * 7 mod 263. Values 256..262 and multiples of 5 become 0, multiples of 11 become
        // 128, and multiples of 13 become 255. For example, i = 1 gives 7 and i = 5 gives 35,
        // which becomes 0.
        pixels[i] = v > 255 ? 0 : static_cast<uint8_t>(v % 5 == 0 ? 0 : v % 11 == 0 ? 128 : v % 13 == 0 ? 255 : v);
    }
    SpriteBits sprite{pixels, kWidth, kHeight, kWidth, 0, 0, true};
    CDibG before;
    // This surface gets the same pattern as each drawn surface, so it records what every pixel
    // held before the draw.
    before.Create(64, 32, nullptr);
    Pattern(before);
    for (int width : {45, 33, 32, 17, 16, 15, 8, 1}) {
        for (int offset = 0; offset < 8; ++offset) {
            CDibG s;
            s.Create(64, 32, nullptr);
            Pattern(s);
            // The clip rectangle is exactly width columns wide from offset. With width 15 and
            // offset 3, only columns 3..17 may change.
            s.DrawSpriteClipped(sprite, {offset, 3}, {offset, 0, offset + width, 32}, false);
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const bool inside = x >= offset && x < offset + width && y >= 3 && y < 3 + kHeight;
                    const uint8_t own = inside ? pixels[static_cast<size_t>((y - 3) * kWidth + x - offset)] : 0;
                    // Inside the clip and the sprite, a non-zero sprite byte must replace the
                    // pattern. Anywhere else, or where the sprite byte is 0, the pattern must
                    // remain.
                    ASSERT_EQ(s.GetPixelXY(x, y), own != 0 ? own : before.GetPixelXY(x, y))
                        << "width " << width << ", offset " << offset << ", at " << x << "," << y;
                }
            }
        }
    }
}

TEST_P(DibTest, SpritesNeverWriteOutsideTheSurface) {
    CDibG s;
    s.Create(8, 8, nullptr);
    // The 20 x 20 block of 6, placed at (-5, -5), covers the whole 8 x 8 surface, so both corners
    // must read 6.
    auto big = TestSprite::Block(20, 20, 6);
    s.DrawSprite(big->Bits(), {-5, -5}, false);
    EXPECT_EQ(s.GetPixelXY(0, 0), 6);
    EXPECT_EQ(s.GetPixelXY(7, 7), 6);
    // A clip far larger than the surface still draws only within it.
    s.DrawSpriteClipped(big->Bits(), {4, 4}, {-100, -100, 100, 100}, false);
    EXPECT_EQ(s.GetPixelXY(7, 7), 6);
}

TEST_P(DibTest, ClippedSpriteDrawsOnlyTheIntersection) {
    CDibG s;
    s.Create(16, 16, nullptr);
    // The hot spot {3, 3} at (8, 8) puts the 6 x 6 block over x and y 5..10. The clip covers x
    // 7..8 and y 7..19, so the two overlap in the 2 x 4 area x 7..8, y 7..10.
    auto block = TestSprite::Block(6, 6, 5, {3, 3});
    s.DrawSpriteClipped(block->Bits(), {8, 8}, {7, 7, 9, 20}, true);
    int count = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) count += s.GetPixelXY(x, y) == 5;
    EXPECT_EQ(count, 2 * 4);  // x 7..8, y 7..10
    EXPECT_EQ(s.GetPixelXY(7, 10), 5);
    EXPECT_EQ(s.GetPixelXY(7, 11), 0);
    // The clip covers x and y 0..1, while the block covers 5..10, so they share no pixel.
    s.DrawSpriteClipped(block->Bits(), {8, 8}, {0, 0, 2, 2}, true);  // no overlap
    EXPECT_EQ(s.GetPixelXY(0, 0), 0);
}

TEST_P(DibTest, RemappedSpriteMapsIndicesButStillSkipsZero) {
    CDibG s;
    s.Create(8, 8, nullptr);
    s.Fill(9);
    TestSprite sprite({"1.2"});
    std::array<uint8_t, 256> table;
    // The table maps every index to itself except 0, 1 and 2.
    std::iota(table.begin(), table.end(), 0);
    table[0] = 50;
    table[1] = 60;
    table[2] = 70;
    s.DrawSpriteRemapped(sprite.Bits(), {0, 0}, {0, 0, 8, 8}, table, false);
    EXPECT_EQ(s.GetPixelXY(0, 0), 60);
    // table[0] is 50, yet (1, 0) keeps 9. Zero sprite pixels are skipped before the table is
    // consulted.
    EXPECT_EQ(s.GetPixelXY(1, 0), 9);
    EXPECT_EQ(s.GetPixelXY(2, 0), 70);
}

TEST_P(DibTest, SpriteWithoutPixelsBeepsAndDrawsNothing) {
    int beeps = 0;
    // The warning hook in the shared static state is replaced with a counter for this test.
    CDibG::State().warningBeep = [&] { ++beeps; };
    CDibG s;
    s.Create(8, 8, nullptr);
    auto block = TestSprite::Block(4, 4, 3);
    block->missing = true;
    // A sprite marked missing must beep exactly once and leave the surface at 0.
    s.DrawSprite(block->Bits(), {0, 0}, false);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(s.GetPixelXY(0, 0), 0);
}

TEST_P(DibTest, PresentingShowsThePictureTheRightWayUp) {
    platform::HeadlessDisplay view;
    CDibG s;
    s.Create(640, 480, nullptr);
    Pattern(s);
    // Equal rectangles show the pixels 1:1 in both row orders. Device column 140 lies past the
    // right edge of {100, 50, 140, 60}, so it is not drawn.
    s.StretchToDevice(view, {100, 50, 140, 60}, {100, 50, 140, 60});
    EXPECT_EQ(view.Index(100, 50), s.GetPixelXY(100, 50));
    EXPECT_EQ(view.Index(139, 59), s.GetPixelXY(139, 59));
    EXPECT_EQ(view.Index(140, 59), 0);
    // Scaled: a 2 x 2 block shown over 4 x 4.
    s.StretchToDevice(view, {0, 0, 4, 4}, {10, 20, 12, 22});
    EXPECT_EQ(view.Index(0, 0), s.GetPixelXY(10, 20));
    EXPECT_EQ(view.Index(3, 3), s.GetPixelXY(11, 21));
    EXPECT_EQ(view.Index(2, 1), s.GetPixelXY(11, 20));
}

class ColourMatchTest : public ::testing::Test {
protected:
    // Each test starts with its own shared colour state and releases it afterwards, so tables set
    // in one test do not carry into the next.
    void SetUp() override { CDibG::StaticInit(nullptr, nullptr, true, 0); }
    void TearDown() override { CDibG::StaticExit(); }
    // The callback sets all 256 entries of the shared table that NearestColor and FindColor
    // search.
    void Table(std::function<Rgb(int)> colour) {
        for (int i = 0; i < 256; ++i) CDibG::State().sharedColours[static_cast<size_t>(i)] = colour(i);
    }
};

// Entry 0 matches black exactly, yet both lookups return 10, the other black entry.
TEST_F(ColourMatchTest, NearestNeverPicksEntryZero) {
    Table([](int i) { return i == 0 || i == 10 ? Rgb{0, 0, 0} : Rgb{200, 200, 200}; });
    EXPECT_EQ(CDibG::NearestColor({0, 0, 0}), 10);
    EXPECT_EQ(CDibG::FindColor({0, 0, 0}), 10);
}

// {5, 0, 5} is equally far from odd and even entries, and index 1 is the lowest that can be
// chosen. {0, 0, 9} is nearer the blue entries, and 0 is excluded, which leaves 2.
TEST_F(ColourMatchTest, NearestTakesTheLowestIndexOnTies) {
    Table([](int i) { return i % 2 ? Rgb{10, 0, 0} : Rgb{0, 0, 10}; });
    EXPECT_EQ(CDibG::NearestColor({5, 0, 5}), 1);
    EXPECT_EQ(CDibG::NearestColor({0, 0, 9}), 2);
}

TEST_F(ColourMatchTest, NearestFallsBackToTheLastEntry) {
    // Only entry 0 matches; every other entry is as far as can be, except the last.
    Table([](int i) { return i == 0 ? Rgb{0, 0, 0} : i == 255 ? Rgb{1, 255, 255} : Rgb{255, 255, 255}; });
    // Entry 255 is one step of red closer to black than entries 1..254, and entry 0 is not
    // allowed.
    EXPECT_EQ(CDibG::NearestColor({0, 0, 0}), 255);
}

TEST_F(ColourMatchTest, FindColorPrefersAnExactMatch) {
    Table([](int i) { return Rgb{static_cast<uint8_t>(i), 0, 0}; });
    CDibG::State().sharedColours[40] = {7, 0, 1};
    CDibG::State().sharedColours[41] = {7, 0, 1};
    // Both 40 and 41 match exactly and the lower one is returned. {100, 0, 3} has no exact match,
    // and its nearest entry is 100, which is {100, 0, 0}.
    EXPECT_EQ(CDibG::FindColor({7, 0, 1}), 40);
    EXPECT_EQ(CDibG::FindColor({100, 0, 3}), 100);
}

TEST_F(ColourMatchTest, SurfacesPointTheSharedTableAtTheirPalette) {
    CPalId palette;
    // 768 bytes hold 256 entries of red, green and blue, and only entry 20 is non-zero.
    std::array<uint8_t, 768> rgb{};
    rgb[3 * 20] = 1;
    rgb[3 * 20 + 1] = 2;
    rgb[3 * 20 + 2] = 3;
    palette.CreateFromRGB(rgb);
    CDibG s;
    // Creating a surface with this palette is what makes FindColor search these colours.
    s.Create(4, 4, &palette);
    EXPECT_EQ(CDibG::FindColor({1, 2, 3}), 20);
    // No hardware palette here: the colour table holds the colours as blue, green, red, 0.
    EXPECT_EQ(s.ColourTable()[4 * 20], 3);
    EXPECT_EQ(s.ColourTable()[4 * 20 + 2], 1);
}

}  // namespace
