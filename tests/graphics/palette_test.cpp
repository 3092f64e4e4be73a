// SPDX-License-Identifier: GPL-3.0-or-later
// Palettes: making them on the palette display, "PAL" items and gamma, the scene
// palette switch, the shared colour table and the fades.

#include <gtest/gtest.h>

#include "graphics/DirtyList.h"
#include "graphics/Exceptions.h"
#include "graphics/PalId.h"
#include "graphics/PaletteEffects.h"
#include "graphics/PaletteItem.h"
#include "platform/Platform.h"
#include "platform/display/IndexScreen.h"
#include "tests/graphics/GraphicsFixture.h"

namespace {

using gfx_test::EngineTest;
using gfx_test::PalItem;
using gfx_test::Ramp;

std::array<uint8_t, 768> RampBytes() {
    std::array<uint8_t, 768> bytes{};
    auto colours = Ramp();
    for (size_t i = 0; i < 256; ++i) {
        bytes[3 * i] = colours[i].red;
        bytes[3 * i + 1] = colours[i].green;
        bytes[3 * i + 2] = colours[i].blue;
    }
    return bytes;
}

// With no display handed to StaticInit, CreateFromRGB copies each triple as it is and leaves every
// flag at 0, so ramp entry 100 comes out as (100, 155, 50).
TEST(PalIdTest, WithoutHardwarePaletteEntriesStayAsGiven) {
    CDibG::StaticInit(nullptr, nullptr, true, 0);
    CPalId palette;
    palette.CreateFromRGB(RampBytes());
    EXPECT_EQ(palette.Entries()[0], (PaletteEntry{0, 255, 0, 0}));
    EXPECT_EQ(palette.Entries()[100], (PaletteEntry{100, 155, 50, 0}));
    for (const PaletteEntry& e : palette.Entries()) EXPECT_EQ(e.flags, 0);
    CDibG::StaticExit();
}

// With a display, the first ten entries take platform statics 0–9 and the last ten (246–255) take
// statics 10–19. Entries 10..245 keep the given colours and are flagged kPcReserved, for example
// entry 57 keeps red 57.
TEST(PalIdTest, OnThePaletteDisplayStaticsAreKeptAndTheRestAnimates) {
    platform::HeadlessDisplay view;
    CDibG::StaticInit(&view, nullptr, true, 0);
    CPalId palette;
    palette.CreateFromRGB(RampBytes());
    const auto& statics = platform::StaticColours();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(palette.Entries()[static_cast<size_t>(i)].Colour(), statics[static_cast<size_t>(i)]);
        EXPECT_EQ(palette.Entries()[static_cast<size_t>(246 + i)].Colour(), statics[static_cast<size_t>(10 + i)]);
        EXPECT_EQ(palette.Entries()[static_cast<size_t>(i)].flags, 0);
    }
    for (int i = 10; i <= 245; ++i) {
        EXPECT_EQ(palette.Entries()[static_cast<size_t>(i)].flags, kPcReserved);
        EXPECT_EQ(palette.Entries()[static_cast<size_t>(i)].red, i);
    }
    CDibG::StaticExit();
}

// Entry 1 is set to the bytes 1, 2, 3 in each source. CreateFromRGB reads them in order.
// CreateFromBGR and CreateFromRGBQuad read them reversed, with the quad form stepping 4 bytes per
// entry. GetEntriesRGBQuad writes blue first, so out[4] is 3 and out[6] is 1.
TEST(PalIdTest, TheThreeByteOrders) {
    CDibG::StaticInit(nullptr, nullptr, true, 0);
    std::array<uint8_t, 768> triples{};
    triples[3] = 1;
    triples[4] = 2;
    triples[5] = 3;
    std::array<uint8_t, 1024> quads{};
    quads[4] = 1;
    quads[5] = 2;
    quads[6] = 3;
    CPalId rgb, bgr, quad;
    rgb.CreateFromRGB(triples);
    bgr.CreateFromBGR(triples);
    quad.CreateFromRGBQuad(quads);
    EXPECT_EQ(rgb.Entries()[1].Colour(), (Rgb{1, 2, 3}));
    EXPECT_EQ(bgr.Entries()[1].Colour(), (Rgb{3, 2, 1}));
    EXPECT_EQ(quad.Entries()[1].Colour(), (Rgb{3, 2, 1}));
    std::array<uint8_t, 1024> out{};
    rgb.GetEntriesRGBQuad(out);
    EXPECT_EQ(out[4], 3);
    EXPECT_EQ(out[6], 1);
    // A made palette is not made again; DeletePalette clears it.
    rgb.CreateFromBGR(triples);
    // The BGR create on the already made palette changes nothing, so entry 1 is still (1, 2, 3)
    // and not (3, 2, 1).
    EXPECT_EQ(rgb.Entries()[1].Colour(), (Rgb{1, 2, 3}));
    rgb.DeletePalette();
    EXPECT_FALSE(rgb.IsPaletteCreated());
    CDibG::StaticExit();
}

// A missing file, a 600-byte BMP and a 700-byte PCX all throw CVtrExceptionResource. In a
// 1000-byte PCX the palette is taken from the last 768 bytes, so byte 232 becomes the red of entry
// 0.
TEST(PalIdTest, PaletteFilesThatCannotBeReadRaiseTheResourceError) {
    test::TempDir dir;
    CPalId palette;
    EXPECT_THROW(palette.LoadBmpPalette(dir.File("none.bmp")), CVtrExceptionResource);
    EXPECT_THROW(palette.LoadPcxPalette(dir.File("none.pcx")), CVtrExceptionResource);
    test::WriteBytes(dir.File("short.bmp"), std::vector<uint8_t>(600, 1));
    EXPECT_THROW(palette.LoadBmpPalette(dir.File("short.bmp")), CVtrExceptionResource);
    test::WriteBytes(dir.File("short.pcx"), std::vector<uint8_t>(700, 1));
    EXPECT_THROW(palette.LoadPcxPalette(dir.File("short.pcx")), CVtrExceptionResource);
    std::vector<uint8_t> pcx(1000, 0);
    pcx[1000 - 768] = 9;
    test::WriteBytes(dir.File("ok.pcx"), pcx);
    palette.CreateFromFile(dir.File("ok.pcx"), kPalettePcxFile);
    EXPECT_EQ(palette.Entries()[0].red, 9);
}

// Decode returns 768 bytes with each entry in blue, green, red order. Three entries fill bytes
// 0..8, so entry 2 (7, 8, 9) gives byte 6 = 9 and byte 8 = 7. Every byte from 9 on stays 0.
TEST(PalItemTest, ColoursPastTheCountAreBlack) {
    auto triples = PaletteItem::Decode(PalItem({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}), 1.0);
    ASSERT_TRUE(triples);
    EXPECT_EQ((*triples)[6], 9);  // blue, green, red of entry 2
    EXPECT_EQ((*triples)[8], 7);
    for (size_t i = 9; i < 768; ++i) ASSERT_EQ((*triples)[i], 0) << i;
}

TEST(PalItemTest, DamagedItemsAreRefused) {
    EXPECT_FALSE(PaletteItem::Decode(std::vector<uint8_t>{3}, 1.0));
    // The third Decode passes -1 as a 16-bit count (0xFFFF), which must be refused. With a count
    // of 300 over 256 colours, only the first 256 are read. Byte 3*255+2 is therefore the red of
    // entry 255.
    EXPECT_FALSE(PaletteItem::Decode(PalItem({{1, 2, 3}}, 2), 1.0));   // count beyond the bytes
    EXPECT_FALSE(PaletteItem::Decode(PalItem({{1, 2, 3}}, -1 & 0xFFFF), 1.0));  // negative count
    auto many = PaletteItem::Decode(PalItem(Ramp(), 300), 1.0);  // only 256 are used
    ASSERT_TRUE(many);
    EXPECT_EQ((*many)[3 * 255 + 2], 255);
}

// One component before gamma and the value expected after gamma 1.8.
struct GammaCase {
    uint8_t in;
    uint8_t out;
};
class GammaTest : public ::testing::TestWithParam<GammaCase> {};
// ApplyGamma and Decode must agree. Byte 2 of the decoded item is the red of entry 0. The cases
// show 128 becoming 173 and 1 becoming 11, while 0 and 255 are unchanged.
TEST_P(GammaTest, BrightensMidTones) {
    EXPECT_EQ(PaletteItem::ApplyGamma(GetParam().in, 1.8), GetParam().out);
    auto triples = PaletteItem::Decode(PalItem({{GetParam().in, 0, 0}}), 1.8);
    EXPECT_EQ((*triples)[2], GetParam().out);
}
INSTANTIATE_TEST_SUITE_P(Components, GammaTest,
                         ::testing::Values(GammaCase{128, 173}, GammaCase{1, 11}, GammaCase{0, 0}, GammaCase{255, 255}));

class ScenePaletteTest : public EngineTest {};

// Start builds both scene palettes, a valid work surface bound to the first palette's GetPalette,
// a 640 x 480 backdrop, a static table for 100 pictures and an empty dirty list. EngineShutdown
// invalidates the surface and frees the palette and the dirty list.
TEST_F(ScenePaletteTest, EngineInitMakesBothPalettesAndSurfaces) {
    Start();
    ASSERT_TRUE(engine->display.palette && engine->display.palette2);
    EXPECT_EQ(engine->display.palette->Stored()[100].Colour(), (Rgb{100, 155, 50}));
    EXPECT_TRUE(engine->display.workSurface->IsValid());
    EXPECT_EQ(engine->display.backdropSurface->GetSize(), (Point{640, 480}));
    EXPECT_EQ(engine->display.workSurface->GetPalette(), &engine->display.palette->GetPalette());
    EXPECT_EQ(engine->display.statics->Capacity(), 100);
    EXPECT_TRUE(engine->display.dirtyList->Empty());
    engine->EngineShutdown();
    EXPECT_FALSE(engine->display.workSurface->IsValid());
    EXPECT_FALSE(engine->display.palette);
    EXPECT_FALSE(engine->display.dirtyList);
}

TEST_F(ScenePaletteTest, LoadingUsesTheTitlesGamma) {
    // The gamma given to Start reaches the loaded palette, so entry 128 becomes 173 as in
    // GammaTest.
    Start(1.8);
    EXPECT_EQ(engine->display.palette->Stored()[128].red, 173);
}

TEST_F(ScenePaletteTest, SwitchingKeepsTheOldPaletteWhenTheItemIsMissing) {
    std::vector<Rgb> scene(16, Rgb{200, 200, 200});
    scene[15] = {10, 20, 30};
    module4.Add("PAL", 4000, PalItem(scene));
    module4.Add("PAL", 4001, std::vector<uint8_t>{5});  // damaged
    // Module 4 holds a 16-colour scene palette under number 4000 and a one-byte damaged item under
    // 4001. Number 4005 is absent. Both failed switches return false and keep the same palette
    // object with paletteNumber 0. A good switch records 4000 and loads entry 15 as (10, 20, 30).
    Start();
    ASSERT_TRUE(engine->OpenResourceFile(4, false));
    PaletteItem* before = engine->display.palette.get();
    EXPECT_FALSE(engine->SetScenePalette(4005, false));
    EXPECT_FALSE(engine->SetScenePalette(4001, false));
    EXPECT_EQ(engine->display.palette.get(), before);
    EXPECT_EQ(engine->display.paletteNumber, 0);
    ASSERT_TRUE(engine->SetScenePalette(4000, true));
    EXPECT_EQ(engine->display.paletteNumber, 4000);
    EXPECT_EQ(engine->display.palette->Stored()[15].Colour(), (Rgb{10, 20, 30}));
    // Recreated surfaces point at the new palette.
    EXPECT_EQ(engine->display.workSurface->GetPalette(), &engine->display.palette->GetPalette());
    // ... and so does the shared colour table.
    EXPECT_EQ(CDibG::FindColor({10, 20, 30}), 15);
}

TEST_F(ScenePaletteTest, NearestColourSearchesTheScenePalette) {
    Start();
    // Only indices first..last are searched. (0, 255, 0) is ramp entry 0, so with the range
    // 10..245 the result is 10, the nearest inside that range. A reversed range (20, 10) yields
    // -1. Colour code 14 resolves to the same index as white.
    EXPECT_EQ(engine->NearestColour({100, 155, 50}, 10, 245), 100);
    EXPECT_EQ(engine->NearestColour({0, 255, 0}, 10, 245), 10);  // 0 is out of range
    EXPECT_EQ(engine->NearestColour({0, 0, 0}, 20, 10), -1);
    EXPECT_EQ(engine->NearestColourOfCode(14, 0, 255), engine->NearestColour({255, 255, 255}, 0, 255));
}

// A display that records every palette animation.
class RecordingDisplay final : public platform::IndexScreen {
public:
    // Passes each animation to IndexScreen and then keeps a snapshot of the whole system palette,
    // one entry in steps per call.
    void AnimatePalette(int first, std::span<const Rgb> entries) override {
        IndexScreen::AnimatePalette(first, entries);
        steps.push_back(SystemPalette());
    }
    std::vector<platform::HardwarePalette> steps;
};

class FadeTest : public EngineTest {
protected:
    // Left empty so that nothing starts before StartRecording. StartRecording hands recorder to
    // StaticInit before Start, so the fades animate through recorder.
    void SetUp() override {}
    void StartRecording() {
        CDibG::StaticInit(&recorder, nullptr, true, 0);
        Start();
        // Held as a raw pointer. engine->display.palette still owns it.
        item = engine->display.palette.get();
    }
    RecordingDisplay recorder;
    PaletteItem* item = nullptr;
};

TEST_F(FadeTest, FadeInOfNoDurationSetsTheColoursAtOnce) {
    StartRecording();
    FadeOut(*item, *headless->platform.clock, 20, 0);
    recorder.steps.clear();
    FadeIn(*item, *headless->platform.clock, 0, 0, -1, 0);
    ASSERT_EQ(recorder.steps.size(), 1u);
    for (int i = 10; i <= 245; ++i) {
        ASSERT_EQ(recorder.SystemPalette()[static_cast<size_t>(i)], item->Stored()[static_cast<size_t>(i)].Colour()) << i;
    }
}

// A 20-tick fade gives one step per tick, between 10 and 21 steps. The red of entry 200 never
// rises from one step to the next. At the end entries 10..245 are black, while static entry 255 is
// still white.
TEST_F(FadeTest, FadeOutDarkensStepByStepToBlack) {
    StartRecording();
    FadeOut(*item, *headless->platform.clock, 20, 0);
    ASSERT_GE(recorder.steps.size(), 10u);  // one step per tick, at most 21
    EXPECT_LE(recorder.steps.size(), 21u);
    for (size_t s = 1; s < recorder.steps.size(); ++s) {
        ASSERT_LE(recorder.steps[s][200].red, recorder.steps[s - 1][200].red);
    }
    for (int i = 10; i <= 245; ++i) EXPECT_EQ(recorder.SystemPalette()[static_cast<size_t>(i)], (Rgb{0, 0, 0}));
    // The static colours are not animated.
    EXPECT_EQ(recorder.SystemPalette()[255], (Rgb{255, 255, 255}));
}

TEST_F(FadeTest, FadeOutKeepsTheKeptIndexUntilTheEnd) {
    StartRecording();
    // The kept index is 100. It holds its stored colour in every step but the last, which blacks
    // it. Its neighbour 101 already differs from its stored colour halfway through.
    FadeOut(*item, *headless->platform.clock, 20, 100);
    const Rgb kept = item->Stored()[100].Colour();
    ASSERT_GE(recorder.steps.size(), 2u);
    for (size_t s = 0; s + 1 < recorder.steps.size(); ++s) ASSERT_EQ(recorder.steps[s][100], kept) << s;
    EXPECT_EQ(recorder.steps.back()[100], (Rgb{0, 0, 0}));
    EXPECT_NE(recorder.steps[recorder.steps.size() / 2][101], item->Stored()[101].Colour());
}

TEST_F(FadeTest, FadeInBrightensToTheItemsColours) {
    StartRecording();
    // Starting from black, the first step's red for entry 200 is still below 200. The red never
    // falls between steps and the last step equals the stored colour.
    FadeOut(*item, *headless->platform.clock, 10, 0);
    recorder.steps.clear();
    FadeIn(*item, *headless->platform.clock, 20, 0, -1, 0);
    ASSERT_GE(recorder.steps.size(), 2u);
    EXPECT_LT(recorder.steps.front()[200].red, 200);
    for (size_t s = 1; s < recorder.steps.size(); ++s) ASSERT_GE(recorder.steps[s][200].red, recorder.steps[s - 1][200].red);
    EXPECT_EQ(recorder.steps.back()[200], item->Stored()[200].Colour());
}

TEST_F(FadeTest, FadesTakeTheirDurationInTicks) {
    StartRecording();
    // Time is measured in engine ticks. A 20-tick fade must take from 20 to 22 of them.
    uint32_t start = engine->EngineTicks();
    FadeOut(*item, *headless->platform.clock, 20, 0);
    uint32_t took = engine->EngineTicks() - start;
    EXPECT_GE(took, 20u);
    EXPECT_LE(took, 22u);
}

}  // namespace
