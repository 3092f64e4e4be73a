// SPDX-License-Identifier: GPL-3.0-or-later
// The data builder's parts: scripts, SVG drawing, the title palette, sprite records
// and the module's item collection.

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "sprites/core/AnimInstr.h"
#include "sprites/core/Sprite.h"
#include "tests/support/TestSupport.h"
#include "tools/databuilder/AniScript.h"
#include "tools/databuilder/FixedColours.h"
#include "tools/databuilder/ModuleData.h"
#include "tools/databuilder/ModuleWriter.h"
#include "tools/databuilder/PlacedArt.h"
#include "tools/databuilder/SvgRenderer.h"
#include "tools/databuilder/TitlePalette.h"

namespace databuilder {
namespace {

// ParseAniItem returns the eight records the chained calls wrote and stops before the end record,
// which is not among them.
TEST(AniScriptTest, RecordsReadBackAsTheEngineReadsThemUpToTheEndRecord) {
    AniScript s;
    s.SetSprite(820).MoveTo(511, -3).Wait(12).SetSprite(821).Wait(8).Repeat(3, 4).WaitSignal(32).StopSound(-1);
    std::vector<AniRecord> records = ParseAniItem(s.Bytes());
    ASSERT_EQ(records.size(), 8u);
    EXPECT_EQ(records[0], (AniRecord{AI_SET_SPRITE, 820}));
    EXPECT_EQ(records[1].opcode, AI_MOVE_TO);
    // MoveTo packs both coordinates into one operand, read back as its low and high halves; -3
    // shows the high half keeps its sign.
    EXPECT_EQ(CAnimInstr(AI_MOVE_TO, records[1].operand).Low(), 511);
    EXPECT_EQ(CAnimInstr(AI_MOVE_TO, records[1].operand).High(), -3);
    // The loop runs the four instructions before it three times in all.
    LoopOperand loop = LoopOperand::From(records[5].operand);
    // The loop record is the sixth, after the five calls before Repeat; its counter starts equal
    // to its count.
    EXPECT_EQ(records[5].opcode, AI_LOOP);
    EXPECT_EQ(loop.count, 3);
    EXPECT_EQ(loop.counter, 3);
    EXPECT_EQ(loop.jump, -5);
    EXPECT_EQ(CAnimInstr(AI_STOP_SOUND, records[7].operand).Low(), -1);
    std::vector<uint8_t> bytes = s.Bytes();
    // Nine six-byte records: the eight written and the end record whose first two bytes hold
    // opcode -1.
    ASSERT_EQ(bytes.size(), 9u * 6);
    EXPECT_EQ(bytes[8 * 6], 0xFF);  // the end record's opcode -1
    EXPECT_EQ(bytes[8 * 6 + 1], 0xFF);
}

TEST(AniScriptTest, LoopsThatCannotBeWrittenAreRefused) {
    AniScript s;
    s.Wait(1);
    EXPECT_THROW(s.Repeat(2, 2), std::logic_error);     // more instructions than there are
    EXPECT_THROW(s.Repeat(0, 1), std::logic_error);     // no run at all
    EXPECT_THROW(s.Repeat(4095, 1), std::logic_error);  // the endless counter
    // 40000 lies outside the range a coordinate half can hold.
    EXPECT_THROW(s.MoveTo(40000, 0), std::logic_error);
    // RepeatForever is the only way to write the endless counter that Repeat refuses.
    s.RepeatForever(1);
    EXPECT_EQ(LoopOperand::From(s.Records().back().operand).counter, LoopOperand::kEndless);
}

class SvgFixture : public ::testing::Test {
protected:
    // Wraps the body in a 40 x 30 SVG document written into the fixture's temporary folder.
    std::string Write(const std::string& body) {
        std::string path = dir.File("art.svg");
        std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\">" + body + "</svg>";
        test::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
        return path;
    }
    static const Rgba& At(const RgbaImage& image, int x, int y) {
        return image.pixels[static_cast<size_t>(y) * image.width + x];
    }
    test::TempDir dir;
};

TEST_F(SvgFixture, AnElementIsDrawnAloneWhereItStandsWithStraightColours) {
    SvgDocument doc(Write("<rect id='a' x='10' y='5' width='8' height='6' fill='#ff0000' fill-opacity='0.5'/>"
                          "<rect id='b' x='0' y='0' width='40' height='30' fill='#00ff00'/>"));
    EXPECT_EQ(doc.Width(), 40);
    EXPECT_TRUE(doc.HasElement("a"));
    EXPECT_FALSE(doc.HasElement("c"));
    // RenderArea draws only the named element, over the whole given area, leaving the rest
    // transparent.
    RgbaImage area = doc.RenderArea("a", {0, 0, 40, 30});
    ASSERT_EQ(area.width, 40);
    ASSERT_EQ(area.height, 30);
    EXPECT_EQ(At(area, 9, 5).a, 0);  // b is not drawn
    const Rgba& inside = At(area, 12, 8);
    // A fill opacity of 0.5 gives alpha 127.5 of 255, so 128 within one.
    EXPECT_NEAR(inside.a, 128, 1);
    EXPECT_EQ(inside.r, 255);  // not premultiplied
    EXPECT_EQ(inside.g, 0);

    // RenderPlaced crops to the element's drawn bounds and reports where they stood: the rect's x
    // 10, y 5, 8 wide and 6 high.
    PlacedPicture placed = RenderPlaced(doc, "a");
    EXPECT_EQ(placed.left, 10);
    EXPECT_EQ(placed.top, 5);
    EXPECT_EQ(placed.image.width, 8);
    EXPECT_EQ(placed.image.height, 6);
}

// The 10 x 5 rect scaled into 20 x 20 keeps its 2:1 shape as 20 x 10 and is centred, covering rows
// 5 to 14, so rows 2 and 17 stay empty.
TEST_F(SvgFixture, AnElementScaledToASizeKeepsItsShapeAndIsCentred) {
    SvgDocument doc(Write("<rect id='a' x='2' y='2' width='10' height='5' fill='#0000ff'/>"));
    RgbaImage image = doc.RenderElementToSize("a", 20, 20);
    ASSERT_EQ(image.width, 20);
    ASSERT_EQ(image.height, 20);
    EXPECT_EQ(At(image, 10, 2).a, 0);    // above the 20 x 10 drawing
    EXPECT_EQ(At(image, 10, 10).a, 255);
    EXPECT_EQ(At(image, 0, 6).b, 255);
    EXPECT_EQ(At(image, 10, 17).a, 0);
}

// A missing or malformed file throws when the document is built; a missing element throws when
// drawn, and the error names the element.
TEST_F(SvgFixture, MissingFilesAndElementsAreClearErrors) {
    EXPECT_THROW(SvgDocument(dir.File("none.svg")), std::runtime_error);
    test::WriteBytes(dir.File("bad.svg"), {'<', 's', 'v'});
    EXPECT_THROW(SvgDocument(dir.File("bad.svg")), std::runtime_error);
    SvgDocument doc(Write("<rect id='a' width='4' height='4'/>"));
    try {
        doc.RenderArea("nothing", {0, 0, 4, 4});
        FAIL() << "no error for a missing element";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("nothing"), std::string::npos);
    }
}

// With threshold 128, the pixel of alpha 60 counts as empty, so the bounds span columns 1 to 3 and
// rows 1 to 2: left 1, top 1, 3 by 2, and pixels[2] is the source pixel at (3, 1).
TEST(TrimTest, TrimmingKeepsTheDrawnPixelsAndSaysWhereTheyWere) {
    RgbaImage image{5, 4, std::vector<Rgba>(20)};
    image.pixels[1 * 5 + 3] = Rgba{1, 2, 3, 200};
    image.pixels[2 * 5 + 1] = Rgba{4, 5, 6, 255};
    image.pixels[3 * 5 + 4] = Rgba{7, 8, 9, 60};  // too faint at 128
    TrimmedImage t = TrimTransparent(image, 128);
    EXPECT_EQ(t.left, 1);
    EXPECT_EQ(t.top, 1);
    EXPECT_EQ(t.image.width, 3);
    EXPECT_EQ(t.image.height, 2);
    EXPECT_EQ(t.image.pixels[2].r, 1);
    // A fully transparent image trims to a one-pixel image, never to an empty one.
    EXPECT_EQ(TrimTransparent(RgbaImage{2, 2, std::vector<Rgba>(4)}).image.width, 1);
}

RgbaImage Solid(int w, int h, Rgba c) { return RgbaImage{w, h, std::vector<Rgba>(static_cast<size_t>(w) * h, c)}; }

TEST(TitlePaletteTest, FixedEntriesStayAndNoTitleColourRepeatsAStaticOne) {
    // Apart from the static white, the art gives 64 reds in steps of 4 for the palette's title
    // entries.
    RgbaImage art = Solid(16, 16, Rgba{255, 255, 255, 255});  // pure white, a static colour
    for (int i = 0; i < 64; ++i) art.pixels[static_cast<size_t>(i)] = Rgba{static_cast<uint8_t>(i * 4), 90, 30, 255};
    std::vector<const RgbaImage*> pictures = {&art};
    TitlePalette palette = TitlePalette::FromPictures(pictures);
    const auto& e = palette.Entries();
    for (const FixedColour& f : FixedColours()) {
        EXPECT_EQ(e[f.index].r, f.colour.r) << f.name;
        EXPECT_EQ(e[f.index].g, f.colour.g) << f.name;
        EXPECT_EQ(e[f.index].b, f.colour.b) << f.name;
    }
    // A remap of the title palette onto itself over all 256 entries (as the engine
    // does for buttons) must leave every title entry where it is.
    for (int i = kFirstTitleEntry; i <= kLastTitleEntry; ++i) {
        // Every title entry must differ from every other entry, so that a nearest-colour remap of
        // the palette onto itself leaves each title entry at its own index.
        for (int j = 0; j < 256; ++j) {
            bool same = e[i].r == e[j].r && e[i].g == e[j].g && e[i].b == e[j].b;
            EXPECT_FALSE(same && i != j) << i << " repeats " << j;
        }
    }
    std::vector<uint8_t> pal = palette.PalItem();
    // Two header bytes read little-endian as 0x0100, that is 256 colours, then 256 red-green-blue
    // triples; entry 26 holds the main colour of marble 0.
    ASSERT_EQ(pal.size(), 2u + 768);
    EXPECT_EQ(pal[0], 0);
    EXPECT_EQ(pal[1], 1);  // 256 colours
    EXPECT_EQ(pal[2 + 3 * 26], MarbleMainColour(0).r);
}

// With the default options the exact marble colours keep their fixed entries, a colour near them
// takes no remap entry, and alpha 127 maps to index 0 while alpha 128 is drawn.
TEST(TitlePaletteTest, RemapKeepsTransparencyAndUsesRemapEntriesOnlyForTheirExactColours) {
    RgbaImage art = Solid(4, 2, Rgba{0, 0, 0, 0});
    art.pixels[0] = MarbleMainColour(0);
    art.pixels[1] = MarbleLightColour(0);
    art.pixels[2] = Rgba{214, 40, 40, 255};  // near the marble red, not it
    art.pixels[3] = Rgba{10, 10, 10, 127};   // too faint to be drawn
    art.pixels[4] = Rgba{30, 200, 60, 128};
    std::vector<const RgbaImage*> pictures = {&art};
    TitlePalette palette = TitlePalette::FromPictures(pictures);
    std::vector<uint8_t> kept = palette.Remap(art, PictureOptions{});
    EXPECT_EQ(kept[0], kMarbleMain);
    EXPECT_EQ(kept[1], kMarbleLight);
    EXPECT_TRUE(kept[2] < kFirstRemapEntry || kept[2] > kLastRemapEntry) << int(kept[2]);
    EXPECT_EQ(kept[3], 0);
    EXPECT_GE(kept[4], kFirstTitleEntry);
    EXPECT_EQ(kept[5], 0);
    PictureOptions plain;
    plain.keepFixedColours = false;
    // With keepFixedColours off, every drawn pixel, exact marble colours included, takes a title
    // entry outside the remap range.
    std::vector<uint8_t> mapped = palette.Remap(art, plain);
    for (int i : {0, 1, 2, 4}) {
        EXPECT_TRUE(mapped[i] >= kFirstTitleEntry && mapped[i] <= kLastTitleEntry);
        EXPECT_TRUE(mapped[i] < kFirstRemapEntry || mapped[i] > kLastRemapEntry) << i;
    }
}

TEST(TitlePaletteTest, DitheringMixesNeighbouringEntriesForAColourBetweenThem) {
    RgbaImage art = Solid(32, 32, Rgba{64, 64, 68, 255});  // between black and grey
    std::vector<const RgbaImage*> pictures = {};
    // With no pictures the palette holds only the fixed colours, so the solid grey falls between
    // two of them.
    TitlePalette palette = TitlePalette::FromPictures(pictures);  // only the fixed colours
    PictureOptions dither;
    dither.dither = true;
    std::vector<uint8_t> flat = palette.Remap(art, PictureOptions{});
    std::vector<uint8_t> mixed = palette.Remap(art, dither);
    // Without dithering every pixel takes the single nearest entry; with dithering the pixels mix
    // more than one entry.
    EXPECT_EQ(std::set<uint8_t>(flat.begin(), flat.end()).size(), 1u);
    EXPECT_GT(std::set<uint8_t>(mixed.begin(), mixed.end()).size(), 1u);
}

TEST(SpriteRecordTest, BothFormsDecodeToTheSameRowsThroughTheEngine) {
    std::vector<uint8_t> indices;
    for (int i = 0; i < 5 * 3; ++i) indices.push_back(static_cast<uint8_t>(10 + i));
    for (bool compress : {false, true}) {
        std::vector<uint8_t> record = SpriteRecord(5, 3, indices, compress);
        // The record starts with the width as a little-endian 32-bit value, negated when the rows
        // are compressed.
        EXPECT_EQ(static_cast<int32_t>(record[0] | record[1] << 8 | record[2] << 16 | record[3] << 24),
                  compress ? -5 : 5);
        CSprite sprite(4010);
        ASSERT_TRUE(sprite.Decode(record)) << compress;
        EXPECT_EQ(sprite.width, 5);
        EXPECT_EQ(sprite.height, 3);
        // A 5-pixel row is padded to a stride of 8; PixelAt(4, 2) is index 2 * 5 + 4 = 14 of the
        // list, 10 + 14 = 24, and byte 5 is padding.
        EXPECT_EQ(sprite.stride, 8);
        EXPECT_EQ(sprite.PixelAt(4, 2), 24);
        EXPECT_EQ(sprite.Pixels()[5], 0);  // row padding
    }
}

// Module 4 refuses a second item under a tag and number already used, the two further AddItem
// calls shown, a second picture 5, a picture with no pixels, and an origin for a picture already
// added.
TEST(ModuleDataTest, ItemsAndPicturesAreCollectedOnceWithinTheModule) {
    ModuleData m(4);
    m.AddItem("ANI", 801, {1, 2});
    EXPECT_THROW(m.AddItem("ANI", 801, {3}), std::logic_error);
    EXPECT_THROW(m.AddItem("IN#", 1000, {}), std::logic_error);
    EXPECT_THROW(m.AddItem("SPR", 5, {}), std::logic_error);
    m.AddPicture(5, Solid(2, 2, Rgba{1, 1, 1, 255}));
    EXPECT_THROW(m.AddPicture(5, Solid(2, 2, Rgba{})), std::logic_error);
    EXPECT_THROW(m.AddPicture(6, RgbaImage{2, 2, {}}), std::logic_error);
    EXPECT_THROW(m.AddOrigin(5, 1, 1), std::logic_error);
    EXPECT_TRUE(m.Has("ANI", 801));
    EXPECT_TRUE(m.Has("SPR", 5));
    EXPECT_FALSE(m.Has("SPR", 801));
}

// ModuleFile numbers items as 4000 + n and adds the palette and the HT# origin table.
TEST(ModuleDataTest, TheModuleFileNumbersItemsAbsolutelyAndListsOrigins) {
    ModuleData m(4);
    PictureOptions at;
    at.originX = -3;
    at.originY = 7;
    m.AddPicture(20, Solid(3, 3, Rgba{200, 10, 10, 255}), at);
    m.AddPicture(21, Solid(3, 3, Rgba{200, 10, 10, 255}));
    m.AddOrigin(1, 36, 36);
    m.AddItem("IST", 800, {'a', 0});
    std::vector<const RgbaImage*> pictures = {&m.Pictures()[0].image};
    ResFileWriter file = ModuleFile(m, TitlePalette::FromPictures(pictures));
    EXPECT_TRUE(file.Contains("PAL", 4000));
    EXPECT_TRUE(file.Contains("SPR", 4020));
    EXPECT_TRUE(file.Contains("IST", 4800));
    EXPECT_TRUE(file.Contains("HT#", 4000));
    test::TempDir dir;
    ASSERT_TRUE(file.WriteFile(dir.File("m.res")));
    std::vector<uint8_t> bytes = test::ReadBytes(dir.File("m.res"));
    // The origin table: sprite 1 (another module's) and sprite 20, by number; 21 has none.
    std::vector<uint8_t> expected = {1, 0, 36, 0, 36, 0, 20, 0, 0xFD, 0xFF, 7, 0};
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), expected.begin(), expected.end()), bytes.end());
}

}  // namespace
}  // namespace databuilder
