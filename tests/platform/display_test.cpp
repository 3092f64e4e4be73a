// SPDX-License-Identifier: GPL-3.0-or-later
// The emulated palette display: the in-memory screen, its PNG pictures, and the
// SDL window's placement and conversion.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>

#include "platform/Platform.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/SdlDisplay.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::HeadlessDisplay;
using platform::PixelBlock;

// A w x h block whose pixel (x, y) is 1 + x + 10 y, stored top-down or bottom-up.
struct Block {
    // Each logical row y is written to storage row h-1-y when bottomUp, so for a 6 x 4 bottom-up
    // block pixel (0, 0), value 1, lands at byte 18, the start of the last stored row.
    Block(int w, int h, bool bottomUp) : width(w), height(h), bytes(static_cast<size_t>(w * h)) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) bytes[static_cast<size_t>((bottomUp ? h - 1 - y : y) * w + x)] = Value(x, y);
        // The view starts at logical row 0 and carries a signed row step: bottom-up it starts at
        // byte (h-1)*w and steps by -w. Either layout therefore reads back top to bottom with the
        // same values.
        view = {bytes.data() + (bottomUp ? (h - 1) * w : 0), bottomUp ? -w : w, w, h};
    }
    // Starting at 1 keeps every pixel away from index 0, the screen's black, so an unpainted spot
    // can be told from a painted one. 10 per row keeps values distinct while width stays at most
    // 10, e.g. (9, 0) = 10 and (0, 1) = 11.
    static uint8_t Value(int x, int y) { return static_cast<uint8_t>(1 + x + 10 * y); }
    int width;
    int height;
    std::vector<uint8_t> bytes;
    PixelBlock view;
};

// Entries 0, 7, 249 and 255 hold fixed colours, while an entry in between such as 100 starts
// black.
TEST(IndexScreenTest, StartsBlackWithTheStaticColours) {
    HeadlessDisplay view;
    auto palette = view.SystemPalette();
    EXPECT_EQ(palette[0], (Rgb{0, 0, 0}));
    EXPECT_EQ(palette[7], (Rgb{192, 192, 192}));
    EXPECT_EQ(palette[249], (Rgb{255, 0, 0}));
    EXPECT_EQ(palette[255], (Rgb{255, 255, 255}));
    EXPECT_EQ(palette[100], (Rgb{0, 0, 0}));
    EXPECT_EQ(view.BitsPerPixel(), 8);
    EXPECT_EQ(view.ReservedEntries(), 20);
}

// The target rect is 6 wide from x 636, but the screen is 640 wide (SavePng writes 640 x 480), so
// columns 640 and 641 are cut. (639, 13) still gets Value(3, 3) = 34, and x 635, left of the rect,
// stays 0 in both row orders.
TEST(IndexScreenTest, PresentsBothRowOrdersAndCutsToTheView) {
    for (bool bottomUp : {false, true}) {
        HeadlessDisplay view;
        Block block(6, 4, bottomUp);
        view.Present(block.view, {636, 10, 642, 14});
        EXPECT_EQ(view.Index(636, 10), Block::Value(0, 0));
        EXPECT_EQ(view.Index(639, 13), Block::Value(3, 3));
        EXPECT_EQ(view.Index(635, 10), 0);
    }
}

// A 2 x 2 block stretched into 6 x 4 gives each source pixel 3 columns and 2 rows. x 2 maps to
// source column 0, x 3 to column 1, and (5, 3) to (1, 1).
TEST(IndexScreenTest, ScalesByTheNearestPixel) {
    HeadlessDisplay view;
    Block block(2, 2, false);
    view.Present(block.view, {0, 0, 6, 4});
    EXPECT_EQ(view.Index(0, 0), Block::Value(0, 0));
    EXPECT_EQ(view.Index(2, 1), Block::Value(0, 0));
    EXPECT_EQ(view.Index(3, 1), Block::Value(1, 0));
    EXPECT_EQ(view.Index(5, 3), Block::Value(1, 1));
}

// A shift of +3 puts the destination over the tail of the source and -3 over its head. The copy
// must take the direction that reads each byte before overwriting it, so both orders are checked.
// Row 0 must land on y 101 and row 1 on y 102.
TEST(IndexScreenTest, CopyWithinHandlesOverlapBothWays) {
    for (int dx : {3, -3}) {
        HeadlessDisplay view;
        Block block(10, 2, false);
        view.Present(block.view, {100, 100, 110, 102});
        view.CopyWithin({100, 100, 110, 102}, {100 + dx, 101});
        for (int x = 0; x < 10; ++x) ASSERT_EQ(view.Index(100 + dx + x, 101), Block::Value(x, 0)) << dx << " " << x;
        EXPECT_EQ(view.Index(100 + dx, 102), Block::Value(0, 1));
    }
    HeadlessDisplay view;
    view.CopyWithin({630, 0, 640, 10}, {635, 0});  // cut at the right edge
    // A copy clipped at the edge still counts as one copy.
    EXPECT_EQ(view.CopyCount(), 1);
}

// AnimatePalette gets 256 reds but writes only entries 10 to 245, so 9 and 246 keep their static
// colours. Repeating the same colours does not add to PaletteChanges. RealizePalette likewise
// changes entry 100 and leaves entry 0 alone.
TEST(IndexScreenTest, OnlyEntriesTenTo245Change) {
    HeadlessDisplay view;
    std::vector<Rgb> red(256, Rgb{255, 0, 0});
    view.AnimatePalette(0, red);
    EXPECT_EQ(view.SystemPalette()[9], (Rgb{166, 202, 240}));
    EXPECT_EQ(view.SystemPalette()[10], (Rgb{255, 0, 0}));
    EXPECT_EQ(view.SystemPalette()[245], (Rgb{255, 0, 0}));
    EXPECT_EQ(view.SystemPalette()[246], (Rgb{255, 251, 240}));
    EXPECT_EQ(view.PaletteChanges(), 1);
    view.AnimatePalette(0, red);  // no change, nothing to redraw
    EXPECT_EQ(view.PaletteChanges(), 1);
    std::array<Rgb, 256> blue;
    blue.fill({0, 0, 255});
    view.RealizePalette(blue);
    EXPECT_EQ(view.SystemPalette()[100], (Rgb{0, 0, 255}));
    EXPECT_EQ(view.SystemPalette()[0], (Rgb{0, 0, 0}));
}

TEST(IndexScreenTest, SavesTheViewAsPng) {
    test::TempDir dir;
    HeadlessDisplay view;
    std::vector<Rgb> colours(1, Rgb{10, 20, 30});
    view.AnimatePalette(50, colours);
    // FillRect's right and bottom edges are exclusive: {5, 6, 7, 8} covers (5, 6) to (6, 7), and
    // {0, 0, 1, 1} colours only (0, 0), leaving (1, 0) black.
    view.FillRect({5, 6, 7, 8}, 50);
    view.FillRect({0, 0, 1, 1}, 255);
    ASSERT_TRUE(view.SavePng(dir.File("view.png")));

    // The simplified libpng reader needs a zeroed png_image with its version set before
    // begin_read.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, dir.File("view.png").c_str()));
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 480u);
    // The format is set after begin_read and before PNG_IMAGE_SIZE, which depends on it, so
    // finish_read converts to 3 bytes per pixel and the buffer fits.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    auto at = [&](int x, int y) {
        size_t i = static_cast<size_t>(3 * (y * 640 + x));
        return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
    };
    EXPECT_EQ(at(5, 6), (Rgb{10, 20, 30}));
    EXPECT_EQ(at(6, 7), (Rgb{10, 20, 30}));
    EXPECT_EQ(at(0, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(at(1, 0), (Rgb{0, 0, 0}));
    EXPECT_FALSE(view.SavePng(dir.File("no/such/folder/view.png")));
}

TEST(IndexScreenTest, HeadlessPlatformHasADisplay) {
    auto headless = platform::MakeHeadlessPlatform();
    ASSERT_NE(headless->display, nullptr);
    EXPECT_EQ(headless->platform.display.get(), headless->display);
}

struct PlaceCase {
    int w, h;
    bool scale;
    Rect place;
};
class PlaceViewTest : public ::testing::TestWithParam<PlaceCase> {};
// With scale the view is the largest 4:3 rect, centred. At 1920 x 1080 the width is 1080*4/3 =
// 1440, giving left (1920-1440)/2 = 240. At 1280 x 1024 the height is 960, giving top 32. Without
// scale, 640 x 480 is centred: on 1024 x 768 that is 192, 144.
TEST_P(PlaceViewTest, KeepsTheShapeOrCentres) {
    EXPECT_EQ(platform::PlaceView(GetParam().w, GetParam().h, GetParam().scale), GetParam().place);
}
INSTANTIATE_TEST_SUITE_P(Windows, PlaceViewTest,
                         ::testing::Values(PlaceCase{640, 480, true, {0, 0, 640, 480}},
                                           PlaceCase{1920, 1080, true, {240, 0, 1680, 1080}},
                                           PlaceCase{1280, 1024, true, {0, 32, 1280, 992}},
                                           PlaceCase{1024, 768, false, {192, 144, 832, 624}},
                                           PlaceCase{640, 480, false, {0, 0, 640, 480}}));

TEST(SdlDisplayTest, ConvertsOnlyTheGivenArea) {
    std::vector<uint8_t> indices(640 * 480, 0);
    indices[10 * 640 + 20] = 3;
    platform::HardwarePalette palette = platform::InitialHardwarePalette();
    palette[3] = {1, 2, 3};
    std::vector<uint32_t> target(4 * 2, 0xDEADBEEF);
    // The area {20, 10, 24, 12} is 4 x 2, written with a pitch of 16 bytes, 4 words per row. Index
    // 3 becomes 0x010203, red in the high byte. The other pixels become palette[0], 0, and
    // target[7] is (23, 11).
    platform::ConvertArea(indices, palette, {20, 10, 24, 12}, reinterpret_cast<uint8_t*>(target.data()), 16);
    EXPECT_EQ(target[0], 0x010203u);
    EXPECT_EQ(target[1], 0u);
    EXPECT_EQ(target[7], 0u);
}

TEST(SdlDisplayTest, RunsUnderTheDummyVideoDriver) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    platform::SdlDisplay display;
    Block block(8, 8, true);
    display.Present(block.view, {0, 0, 8, 8});
    display.Flush();
    std::vector<Rgb> grey(236, Rgb{128, 128, 128});
    display.AnimatePalette(10, grey);
    display.SetScaleToFill(false);
    display.SetMarginTile(std::vector<Rgb>(32 * 32, Rgb{1, 2, 3}));
    display.CopyWithin({0, 0, 8, 8}, {100, 100});
    display.Flush();
    // The bottom-up 8 x 8 block copied to (100, 100) puts its last pixel, Value(7, 7), at (107,
    // 107).
    EXPECT_EQ(display.Index(107, 107), Block::Value(7, 7));
    EXPECT_EQ(display.SystemPalette()[10], (Rgb{128, 128, 128}));
}

}  // namespace
