// SPDX-License-Identifier: GPL-3.0-or-later
// Sprite items: both record forms, damaged records, hit tests, purging and reload,
// palette remaps.

#include <gtest/gtest.h>

#include "base/ByteOrder.h"
#include "graphics/Exceptions.h"
#include "sprites/core/Sprite.h"
#include "sprites/core/SpriteCache.h"
#include "tests/support/TitleData.h"

namespace {

// Tests decoding SPR items in plain and zlib-compressed form, refusing damaged records, frame and
// pixel hit tests, purging and reloading through the resident-item list, blank sprites from
// Create, out-of-memory reporting and palette remapping. SpriteTest rewrites module 4 with a
// single sprite 4010 and fetches it through the cache. Diagonal gives every position the colour
// (x+y)%7, so a wrong row order or stride shows up in the pixels.
uint8_t Diagonal(int x, int y) { return static_cast<uint8_t>((x + y) % 7); }

class SpriteTest : public ::testing::Test {
protected:
    // load 1 reads the pixels; load 0 only finds or creates the entry.
    CSprite* Sprite(int id, int16_t load = 1) { return fx.title->module.sprites->GetSprite(id, load); }
    void WriteModule4(const std::vector<uint8_t>& record4010) {
        ResFileWriter w;
        w.Add("SPR", 4010, record4010);
        fx.WriteModule(4, w);
        ASSERT_TRUE(fx.title->OpenResourceFile(4, false));
    }
    test::TitleFixture fx;
};

enum class Form { Plain, Zlib };
class SpriteFormTest : public SpriteTest, public ::testing::WithParamInterface<Form> {};

// Rows are padded to a multiple of four bytes: width 37 gives stride 40, and 40 x 5 = 200 bytes.
// Hit tests use the width, not the stride, so x=37 lies in the padding and is outside both tests;
// y=5 is past the last row.
TEST_P(SpriteFormTest, Width37DecodesWithStride40AndHitTestsUseTheWidth) {
    auto block = test::SpritePixels(37, 5, [](int, int) -> uint8_t { return 9; });
    WriteModule4(GetParam() == Form::Plain ? test::PlainSprite(37, 5, block) : test::ZlibSprite(37, 5, block));
    CSprite* s = Sprite(4010);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 37);
    EXPECT_EQ(s->height, 5);
    EXPECT_EQ(s->stride, 40);
    EXPECT_EQ(s->dataSize, 200u);
    EXPECT_EQ(s->transparent, 1);
    EXPECT_EQ(s->purgeable, 1);
    EXPECT_TRUE(s->PtInFrame({36, 4}));
    EXPECT_FALSE(s->PtInFrame({37, 0}));
    EXPECT_TRUE(s->PtOnPixel({36, 0}));
    EXPECT_FALSE(s->PtOnPixel({37, 0}));
    EXPECT_FALSE(s->PtOnPixel({0, 5}));
}

TEST_P(SpriteFormTest, PixelsComeOutRowByRowTopFirst) {
    auto block = test::SpritePixels(13, 9, Diagonal);
    WriteModule4(GetParam() == Form::Plain ? test::PlainSprite(13, 9, block) : test::ZlibSprite(13, 9, block));
    CSprite* s = Sprite(4010);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x) ASSERT_EQ(s->PixelAt(x, y), Diagonal(x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(BothForms, SpriteFormTest, ::testing::Values(Form::Plain, Form::Zlib));

// Bytes 20 and 24 lie inside the compressed data, past the 16-byte header, so inflating fails. The
// loading GetSprite answers null, but the entry stays, with no pixels, and hits nothing.
TEST_F(SpriteTest, CorruptZlibStreamLeavesTheSpriteEmpty) {
    auto record = test::ZlibSprite(8, 8, test::SpritePixels(8, 8, Diagonal));
    record[20] ^= 0xFF;
    record[24] ^= 0xFF;
    WriteModule4(record);
    EXPECT_EQ(Sprite(4010), nullptr);
    CSprite* kept = Sprite(4010, 0);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->pixelsValid, 0);
    EXPECT_EQ(kept->Pixels(), nullptr);
    EXPECT_FALSE(kept->PtOnPixel({0, 0}));
}

// Records that lie about their sizes are refused without reading past them.
TEST_F(SpriteTest, DamagedRecordsAreRefused) {
    // The plain header holds width at 0, height at 4 and block length at 8. The zlib form keeps
    // the compressed length at 8 and adds the inflated length at 12, which is how the cases below
    // alter them.
    auto plain = test::PlainSprite(4, 2, std::vector<uint8_t>(8, 5));
    auto zlib = test::ZlibSprite(4, 2, std::vector<uint8_t>(8, 5));
    struct Case {
        const char* what;
        std::vector<uint8_t> record;
    };
    std::vector<Case> cases;
    cases.push_back({"shorter than a header", std::vector<uint8_t>(plain.begin(), plain.begin() + 11)});
    auto tooBig = plain;
    le::PutU32(tooBig, 8, 9);
    cases.push_back({"block longer than the item", tooBig});
    auto negativeHeight = plain;
    le::PutU32(negativeHeight, 4, static_cast<uint32_t>(-2));
    cases.push_back({"negative height", negativeHeight});
    auto hugeWidth = plain;
    le::PutU32(hugeWidth, 0, 0x7FFFFFFF);
    cases.push_back({"huge width", hugeWidth});
    auto minWidth = plain;
    le::PutU32(minWidth, 0, 0x80000000u);
    cases.push_back({"most negative width", minWidth});
    auto packedTooLong = zlib;
    // A compressed length equal to the whole item's size cannot fit after the header.
    le::PutU32(packedTooLong, 8, static_cast<uint32_t>(zlib.size()));
    cases.push_back({"compressed length past the item", packedTooLong});
    auto hugeInflated = zlib;
    le::PutU32(hugeInflated, 12, 0xFFFFFFF0u);
    cases.push_back({"inflated length beyond any sprite", hugeInflated});
    auto shortInflated = zlib;
    // The stream inflates to 8 bytes, but only 3 are stated.
    le::PutU32(shortInflated, 12, 3);
    cases.push_back({"stream longer than its stated length", shortInflated});
    cases.push_back({"zlib header cut", std::vector<uint8_t>(zlib.begin(), zlib.begin() + 15)});
    // Each case gets a fresh sprite, so one refusal leaves no state for the next.
    for (const Case& c : cases) {
        CSprite s(4010);
        EXPECT_FALSE(s.Decode(c.record)) << c.what;
        EXPECT_EQ(s.pixelsValid, 0) << c.what;
    }
}

TEST_F(SpriteTest, ShortPixelBlockIsPaddedWithTransparentPixels) {
    // 4 x 3 needs 12 bytes; the item gives 5. The size given is kept, the rest reads 0.
    WriteModule4(test::PlainSprite(4, 3, {1, 2, 3, 4, 5}));
    CSprite* s = Sprite(4010);
    ASSERT_NE(s, nullptr);
    // Width 4 has stride 4. So (0,1) is byte 4, the given 5, and (3,2) is byte 11, past the item's
    // data, which reads 0.
    EXPECT_EQ(s->dataSize, 5u);
    EXPECT_TRUE(s->PtOnPixel({0, 1}));
    EXPECT_FALSE(s->PtOnPixel({3, 2}));
}

// FreeBits drops the pixels and takes the sprite off the resident list. PtOnPixel then reloads
// them and puts the sprite back on the list, and the origin set before is kept.
TEST_F(SpriteTest, PtOnPixelReloadsAfterFreeBits) {
    WriteModule4(test::SolidSprite(6, 6, 33));
    CSprite* s = Sprite(4010);
    ASSERT_NE(s, nullptr);
    s->originX = 3;
    s->originY = 2;
    s->FreeBits();
    EXPECT_EQ(s->Pixels(), nullptr);
    EXPECT_EQ(s->pixelsValid, 0);
    EXPECT_FALSE(fx.title->residentItems.Contains(s));
    EXPECT_TRUE(s->PtOnPixel({0, 0}));
    EXPECT_EQ(s->pixelsValid, 1);
    EXPECT_EQ(s->originX, 3);
    EXPECT_EQ(s->originY, 2);
    EXPECT_TRUE(fx.title->residentItems.Contains(s));
}

TEST_F(SpriteTest, PurgedPixelsComeBackOnTheNextGetSprite) {
    WriteModule4(test::SolidSprite(6, 6, 33));
    CSprite* s = Sprite(4010);
    ASSERT_NE(s, nullptr);
    // Purge frees the pixels of purgeable sprites; the next loading GetSprite refills the same
    // object.
    fx.title->residentItems.Purge(1);
    EXPECT_EQ(s->Pixels(), nullptr);
    EXPECT_EQ(Sprite(4010), s);
    EXPECT_NE(s->Pixels(), nullptr);
    EXPECT_EQ(s->PixelAt(5, 5), 33);
}

TEST_F(SpriteTest, IndexZeroIsNeverOnAPixelEvenWhenOpaque) {
    WriteModule4(test::PlainSprite(4, 1, {0, 7, 0, 7}));
    CSprite* s = Sprite(4010);
    ASSERT_NE(s, nullptr);
    // Colour index 0 misses PtOnPixel even with transparent cleared, while the frame test still
    // counts the pixel.
    s->transparent = 0;
    EXPECT_FALSE(s->PtOnPixel({0, 0}));
    EXPECT_TRUE(s->PtOnPixel({1, 0}));
    EXPECT_TRUE(s->PtInFrame({0, 0}));
}

TEST_F(SpriteTest, HitTestsCountFromTheOrigin) {
    WriteModule4(test::SolidSprite(10, 10, 4));
    CSprite* s = Sprite(4010);
    ASSERT_NE(s, nullptr);
    // With origin (5,9), the 10 x 10 frame spans x -5..4 and y -9..0.
    s->originX = 5;
    s->originY = 9;
    EXPECT_TRUE(s->PtInFrame({-5, -9}));
    EXPECT_FALSE(s->PtInFrame({-6, 0}));
    EXPECT_TRUE(s->PtInFrame({4, 0}));
    EXPECT_FALSE(s->PtInFrame({5, 0}));
    EXPECT_FALSE(s->PtInFrame({0, 1}));
}

TEST_F(SpriteTest, CreateMakesABlankSpriteThatIsNotPurgeable) {
    CSprite s(0);
    // Width 13 pads to stride 16, so 16 x 3 = 48 bytes. Pixels start at 0 and hit nothing until
    // one is set. Create leaves purgeable at 0, so Purge keeps the pixels.
    ASSERT_TRUE(s.Create(13, 3));
    EXPECT_EQ(s.stride, 16);
    EXPECT_EQ(s.dataSize, 48u);
    EXPECT_EQ(s.purgeable, 0);
    EXPECT_EQ(s.pixelsValid, 1);
    EXPECT_FALSE(s.PtOnPixel({12, 2}));
    s.Pixels()[2 * 16 + 12] = 1;
    EXPECT_TRUE(s.PtOnPixel({12, 2}));
    fx.title->residentItems.Purge(4);
    EXPECT_NE(s.Pixels(), nullptr);
}

class NoMemory final : public IBlockSource {
public:
    // This block source never has memory, so any pixel allocation through it fails.
    std::unique_ptr<uint8_t[]> TryGet(size_t, bool) override { return nullptr; }
};

TEST_F(SpriteTest, NoMemoryForPixelsRaisesTheOutOfMemoryException) {
    WriteModule4(test::SolidSprite(6, 6, 33));
    NoMemory none;
    fx.title->residentItems.SetBlockSource(&none);
    EXPECT_THROW(Sprite(4010), CVtrExceptionMemory);
    // Put back so that later allocations use the default source again.
    fx.title->residentItems.SetBlockSource(nullptr);
}

// Each pixel takes the entry of to nearest its colour in from. (200,0,0) is nearest to[40].
// (0,0,250) is 5 away from both to[41] and to[42], and 41 wins. Index 0 stays 0. The 3-pixel row
// is given 4 bytes because of its stride.
TEST_F(SpriteTest, RemapPaletteMapsEveryPixelToTheNearestColour) {
    std::array<Rgb, 256> from{}, to{};
    from[1] = {200, 0, 0};
    from[2] = {0, 0, 250};
    to[40] = {190, 10, 0};
    to[41] = {0, 0, 255};
    to[42] = {0, 0, 255};  // ties go to the first
    WriteModule4(test::PlainSprite(3, 1, {0, 1, 2, 0}));
    CSprite* s = Sprite(4010);
    ASSERT_NE(s, nullptr);
    s->RemapPalette(from, to);
    EXPECT_EQ(s->PixelAt(0, 0), 0);
    EXPECT_EQ(s->PixelAt(1, 0), 40);
    EXPECT_EQ(s->PixelAt(2, 0), 41);
}

}  // namespace
