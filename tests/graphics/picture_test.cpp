// SPDX-License-Identifier: GPL-3.0-or-later
// Picture files: 8-bit bitmap and PCX readers, their checks and reload forms.

#include <gtest/gtest.h>

#include <functional>

#include "graphics/Exceptions.h"
#include "graphics/DibG.h"
#include "graphics/PalId.h"
#include "base/ByteOrder.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// A bottom-up 8-bit bitmap file whose picture row y, column x holds pixel(x, y).
std::vector<uint8_t> MakeBmp(int width, int height, std::function<uint8_t(int, int)> pixel) {
    // Bitmap rows are padded to a multiple of 4 bytes. A width of 5 gives a stride of 8 and a
    // width of 3 gives 4.
    const int stride = (width + 3) / 4 * 4;
    std::vector<uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    // 1078 is the 14-byte file header plus the 40-byte info header plus 256 four-byte colours. It
    // is used as the file size base here and as the pixel offset two fields later.
    le::AppendU32(b, static_cast<uint32_t>(1078 + stride * height));
    le::AppendU32(b, 0);
    le::AppendU32(b, 1078);
    le::AppendU32(b, 40);
    // The info header starts at offset 14. Width is at 18 and a positive height at 22 marks
    // bottom-up rows. Planes are at 26 and bits at 28. The six zero words that follow cover
    // offsets 30–53, where 30 is compression and 46 is the colour count. BadPictureTest patches
    // these same offsets.
    le::AppendU32(b, static_cast<uint32_t>(width));
    le::AppendU32(b, static_cast<uint32_t>(height));
    le::AppendU16(b, 1);
    le::AppendU16(b, 8);
    for (int i = 0; i < 6; ++i) le::AppendU32(b, 0);
    // Each colour is stored blue, green, red, reserved, with blue i and red 255 - i. Entry 3
    // therefore reads back as (252, 0, 3).
    for (int i = 0; i < 256; ++i) b.insert(b.end(), {static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i), 0});
    // The bottom picture row is written first. Bytes past the width are zero padding.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < stride; ++x) b.push_back(x < width ? pixel(x, y) : 0);
    }
    return b;
}

// A PCX file: header, the coded bytes as given, the marker and a palette whose
// entry i is (i, 0, 255 - i).
std::vector<uint8_t> MakePcx(int width, int height, int bytesPerLine, std::vector<uint8_t> coded) {
    // This is the 128-byte PCX header. Byte 0 is the 0x0A mark, 1 the version, 2 the encoding (1
    // is run-length) and 3 the bits per pixel. The minimum window corner stays 0, so the 16-bit
    // words at 8 and 10 hold width-1 and height-1. Byte 65 is the plane count and 66 the bytes per
    // line.
    std::vector<uint8_t> b(128, 0);
    b[0] = 0x0A;
    b[1] = 5;
    b[2] = 1;
    b[3] = 8;
    le::PutU16(b, 8, static_cast<uint16_t>(width - 1));
    le::PutU16(b, 10, static_cast<uint16_t>(height - 1));
    b[65] = 1;
    le::PutU16(b, 66, static_cast<uint16_t>(bytesPerLine));
    b.insert(b.end(), coded.begin(), coded.end());
    // The 0x0C marker sits just before the last 768 bytes, which are the palette.
    b.push_back(0x0C);
    for (int i = 0; i < 256; ++i) b.insert(b.end(), {static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i)});
    return b;
}

// An uncompressed PCX file (encoding 0): the rows stored as they are.
std::vector<uint8_t> MakeRawPcx(int width, int height, int bytesPerLine, std::vector<uint8_t> rows) {
    // The only change from MakePcx is byte 2: encoding 0 stores the rows unpacked.
    std::vector<uint8_t> b = MakePcx(width, height, bytesPerLine, std::move(rows));
    b[2] = 0;
    return b;
}

// Literal bytes, one per pixel (every value below 0xC0).
std::vector<uint8_t> Literal(int count, uint8_t value) { return std::vector<uint8_t>(static_cast<size_t>(count), value); }

// The fixture is parameterised on the row order, so every PictureTest runs once with bottom-up and
// once with top-down surfaces.
class PictureTest : public gfx_test::RowOrderTest {
protected:
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        test::WriteBytes(dir.File(name), bytes);
        return dir.File(name);
    }
    // Copies all image bytes including the row padding, so padding checks also cover it.
    std::vector<uint8_t> Pixels(const CDibG& s) { return {s.GetBits(), s.GetBits() + s.GetImageSize()}; }

    test::TempDir dir;
    CPalId palette;
    CDibG surface;
};

INSTANTIATE_TEST_SUITE_P(RowOrders, PictureTest, ::testing::Values(kDibBottomUp, kDibTopDown), gfx_test::RowOrderName);

TEST_P(PictureTest, BitmapIsShownTheRightWayUp) {
    // Pixel (x, y) holds 10y + x + 1. Reading 1 at (0, 0) and 25 at (4, 2) shows the file's top
    // row lands at y 0 in both row orders.
    auto path = Write("a.bmp", MakeBmp(5, 3, [](int x, int y) { return static_cast<uint8_t>(10 * y + x + 1); }));
    surface.LoadBmpFile(path, &palette);
    ASSERT_EQ(surface.GetSize(), (Point{5, 3}));
    EXPECT_EQ(surface.GetPixelXY(0, 0), 1);
    EXPECT_EQ(surface.GetPixelXY(4, 2), 25);
    // The palette is made from the file's colours.
    EXPECT_TRUE(palette.IsPaletteCreated());
    EXPECT_EQ(palette.Entries()[3].Colour(), (Rgb{252, 0, 3}));
}

TEST_P(PictureTest, PcxRunBytes) {
    // 0xC1 0x07: one byte of 7; 0xC0 0x55: nothing; then 3 literals.
    auto path = Write("a.pcx", MakePcx(4, 1, 4, {0xC1, 0x07, 0xC0, 0x55, 1, 2, 3}));
    // The 0xC0 prefix is a run of zero, so its value byte 0x55 is eaten and nothing is written.
    // The literals fill x 1..3. The file's palette puts (7, 0, 248) at entry 7.
    surface.LoadPcxFile(path, &palette);
    EXPECT_EQ(surface.GetPixelXY(0, 0), 7);
    EXPECT_EQ(surface.GetPixelXY(1, 0), 1);
    EXPECT_EQ(surface.GetPixelXY(3, 0), 3);
    EXPECT_EQ(palette.Entries()[7].Colour(), (Rgb{7, 0, 248}));
}

TEST_P(PictureTest, PcxRowsComeOutTopFirst) {
    std::vector<uint8_t> coded;
    // Each row is a single run of four, 0xC4, followed by its value. The first coded row must end
    // up at y 0.
    for (uint8_t row : {11, 22, 33}) coded.insert(coded.end(), {0xC4, row});
    surface.LoadPcxFile(Write("a.pcx", MakePcx(4, 3, 4, coded)), &palette);
    EXPECT_EQ(surface.GetPixelXY(0, 0), 11);
    EXPECT_EQ(surface.GetPixelXY(3, 2), 33);
}

TEST_P(PictureTest, ThirteenWidePcxWithFourteenBytesPerLine) {
    std::vector<uint8_t> coded;
    for (int y = 0; y < 2; ++y) {
        auto row = Literal(14, static_cast<uint8_t>(5 + y));
        coded.insert(coded.end(), row.begin(), row.end());
    }
    auto path = Write("a.pcx", MakePcx(13, 2, 14, coded));
    // The surface is created at the picture's size first, because a reload refuses any other size.
    // The fill marks the padding bytes. Each decoded line has 14 bytes, so the 14th goes into
    // padding byte 13 of the 16-byte stride. Bytes 14 and 15 keep 0xEE, so the reload writes only
    // what it decodes.
    surface.Create(13, 2, &palette);
    surface.Fill(0xEE);
    surface.ReloadPcxFile(path, &palette);
    ASSERT_EQ(surface.GetStride(), 16);
    for (int y = 0; y < 2; ++y) {
        const uint8_t* row = surface.RowAddress(y);
        EXPECT_EQ(row[12], 5 + y);
        EXPECT_EQ(row[13], 5 + y);  // the 14th byte lands in the padding
        EXPECT_EQ(row[14], 0xEE);
        EXPECT_EQ(row[15], 0xEE);
    }
}

TEST_P(PictureTest, ARunPastThePixelMemoryIsCut) {
    // One row of 4 wants 63 bytes: written up to the end of the pixel memory only.
    surface.LoadPcxFile(Write("a.pcx", MakePcx(4, 1, 4, {0xFF, 9})), &palette);
    EXPECT_EQ(surface.GetPixelXY(3, 0), 9);
}

TEST_P(PictureTest, UncompressedPcxKeepsIndicesThatLookLikeRuns) {
    // Values of 0xC0 and more are pixels here, not run counts; each row has one
    // byte of padding (bytes per line 4 for a width of 3).
    const std::vector<uint8_t> rows{0xC0, 0xFF, 0xC2, 0xEE, 5, 0xC1, 0x07, 0xEE};
    surface.LoadPcxFile(Write("raw.pcx", MakeRawPcx(3, 2, 4, rows)), &palette);
    ASSERT_EQ(surface.GetSize(), (Point{3, 2}));
    const int expected[2][3] = {{0xC0, 0xFF, 0xC2}, {5, 0xC1, 0x07}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(surface.GetPixelXY(x, y), expected[y][x]) << x << "," << y;
    }
    CDibG fromMemory;
    fromMemory.DecodePcx(MakeRawPcx(3, 2, 4, rows), {}, &palette);
    EXPECT_EQ(fromMemory.GetPixelXY(1, 0), 0xFF);
}

TEST_P(PictureTest, DecodePcxFromMemoryWithItsOwnPalette) {
    // The 2 x 2 picture holds the literal pixels 1..4. Passing 768 colours makes the palette from
    // them instead of the file's palette, so entry 4 has red 40 rather than 4.
    auto image = MakePcx(2, 2, 2, {1, 2, 3, 4});
    std::vector<uint8_t> colours(768, 0);
    colours[3 * 4] = 40;
    surface.DecodePcx(image, colours, &palette);
    EXPECT_EQ(surface.GetPixelXY(1, 1), 4);
    EXPECT_EQ(palette.Entries()[4].red, 40);
}

TEST_P(PictureTest, PackedBitmapLikeAProgramResource) {
    auto file = MakeBmp(3, 2, [](int x, int y) { return static_cast<uint8_t>(x + 3 * y + 1); });
    // A packed bitmap is the file without its 14-byte file header, so it begins at the info
    // header. After Fill(0), a reload of the same size restores pixel 6. Dropping one byte throws,
    // and so does Load by name with kDibResource.
    std::vector<uint8_t> packed(file.begin() + 14, file.end());
    surface.LoadResourceBitmap(packed, &palette);
    EXPECT_EQ(surface.GetPixelXY(0, 0), 1);
    EXPECT_EQ(surface.GetPixelXY(2, 1), 6);
    surface.Fill(0);
    surface.ReloadResourceBitmap(packed, &palette);
    EXPECT_EQ(surface.GetPixelXY(2, 1), 6);
    packed.resize(packed.size() - 1);
    EXPECT_THROW(surface.ReloadResourceBitmap(packed, &palette), CVtrExceptionResource);
    EXPECT_THROW(surface.Load("anything", &palette, kDibResource), CVtrExceptionResource);
}

TEST_P(PictureTest, ReloadOfAnotherSizeFailsAndLeavesTheSurface) {
    std::vector<uint8_t> coded;
    for (int y = 0; y < 200; ++y) {
        // Each row is five runs of 63 plus a run of 5, giving 320 pixels of value 3 over 200 rows.
        // Reloading it, or an 8 x 8 bitmap, into the 640 x 480 surface throws. Size, every pixel
        // and the uncreated palette are left as they were.
        for (int i = 0; i < 5; ++i) coded.insert(coded.end(), {0xFF, 3});
        coded.insert(coded.end(), {0xC0 | 5, 3});
    }
    auto small = Write("small.pcx", MakePcx(320, 200, 320, coded));
    surface.Create(640, 480, &palette);
    surface.Fill(7);
    EXPECT_THROW(surface.ReloadPcxFile(small, &palette), CVtrExceptionResource);
    EXPECT_THROW(surface.ReloadBmpFile(Write("a.bmp", MakeBmp(8, 8, [](int, int) { return 1; })), &palette),
                 CVtrExceptionResource);
    EXPECT_EQ(surface.GetSize(), (Point{640, 480}));
    for (uint8_t b : Pixels(surface)) ASSERT_EQ(b, 7);
    EXPECT_FALSE(palette.IsPaletteCreated());
    // The 320 x 200 picture itself is fine.
    CDibG fresh;
    fresh.LoadPcxFile(small, &palette);
    EXPECT_EQ(fresh.GetPixelXY(319, 199), 3);
}

TEST_P(PictureTest, CreatingFormRefusesASurfaceOfAnotherSize) {
    // The loading form also refuses when the surface already exists at another size (4 x 4 against
    // 8 x 8), and the size stays.
    surface.Create(4, 4, &palette);
    EXPECT_THROW(surface.LoadBmpFile(Write("a.bmp", MakeBmp(8, 8, [](int, int) { return 1; })), &palette),
                 CVtrExceptionResource);
    EXPECT_EQ(surface.GetSize(), (Point{4, 4}));
}

// The name doubles as the test name. A "pcx" prefix picks the PCX reader, anything else the bitmap
// reader.
struct BadPicture {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;
};

class BadPictureTest : public ::testing::TestWithParam<BadPicture> {
protected:
    // Each case runs with no display, between StaticInit and StaticExit.
    void SetUp() override { CDibG::StaticInit(nullptr, nullptr, true, 0); }
    void TearDown() override { CDibG::StaticExit(); }
};

TEST_P(BadPictureTest, RaisesTheResourceErrorAndLeavesTheSurface) {
    test::TempDir dir;
    std::string name = GetParam().name;
    std::string path = dir.File(name.substr(0, 3) == "pcx" ? "bad.pcx" : "bad.bmp");
    test::WriteBytes(path, GetParam().bytes());
    CPalId palette;
    CDibG fresh;
    // reload picks the Reload form, which fills an existing surface, over the Load form, which
    // creates one.
    auto load = [&](CDibG& s, bool reload) {
        if (name.substr(0, 3) == "pcx") {
            reload ? s.ReloadPcxFile(path, &palette) : s.LoadPcxFile(path, &palette);
        } else {
            reload ? s.ReloadBmpFile(path, &palette) : s.LoadBmpFile(path, &palette);
        }
    };
    EXPECT_THROW(load(fresh, false), CVtrExceptionResource);
    CDibG kept;
    // The kept surface is 16 x 8, the size of the good base pictures, so only the damage can cause
    // a refusal. Filling it with 4 shows no byte is touched.
    kept.Create(16, 8, nullptr);
    kept.Fill(4);
    EXPECT_THROW(load(kept, true), CVtrExceptionResource);
    for (size_t i = 0; i < kept.GetImageSize(); ++i) ASSERT_EQ(kept.GetBits()[i], 4);
}

// The in-memory readers say "refused" by their status, with the same verdict as the
// file forms, and a reloaded surface keeps its pixels. Only an unknown PCX encoding
// says why.
TEST_P(BadPictureTest, InMemoryReadersRefuseItByTheirStatus) {
    const std::string name = GetParam().name;
    const bool pcx = name.substr(0, 3) == "pcx";
    const std::vector<uint8_t> bytes = GetParam().bytes();
    CPalId palette;
    auto read = [&](CDibG& s, bool create) {
        return pcx ? s.ReadPcxBytes(bytes, &palette, create) : s.ReadBmpBytes(bytes, &palette, create);
    };
    CDibG fresh;
    const PictureStatus created = read(fresh, true);
    EXPECT_FALSE(created.read);
    EXPECT_EQ(created.reason != nullptr, name == "pcx_unknown_encoding");
    CDibG kept;
    kept.Create(16, 8, nullptr);
    kept.Fill(4);
    EXPECT_FALSE(read(kept, false).read);
    for (size_t i = 0; i < kept.GetImageSize(); ++i) ASSERT_EQ(kept.GetBits()[i], 4);
}

// A good 16 x 8 bitmap whose pixel is its column.
std::vector<uint8_t> Bmp16x8() { return MakeBmp(16, 8, [](int x, int) { return static_cast<uint8_t>(x); }); }
// A good 16 x 8 PCX. Each row is one run of 16, 0xD0, of value 9, so the coded bytes are offsets
// 128..143.
std::vector<uint8_t> Pcx16x8() {
    std::vector<uint8_t> coded;
    for (int y = 0; y < 8; ++y) coded.insert(coded.end(), {0xD0, 9});
    return MakePcx(16, 8, 16, coded);
}
// Returns a maker that builds a fresh good bitmap and applies change to it. Each case therefore
// damages its own copy.
std::function<std::vector<uint8_t>()> Bmp(std::function<void(std::vector<uint8_t>&)> change) {
    return [change] {
        auto b = Bmp16x8();
        change(b);
        return b;
    };
}
std::function<std::vector<uint8_t>()> Pcx(std::function<void(std::vector<uint8_t>&)> change) {
    return [change] {
        auto b = Pcx16x8();
        change(b);
        return b;
    };
}

// The cases damage the good files through the header offsets set out in MakeBmp and MakePcx. A BMP
// height of -8 asks for top-down rows. Writing 100 at PCX offset 4 puts the minimum x beyond the
// maximum of 15. Offset b.size() - 769 is the palette marker.
INSTANTIATE_TEST_SUITE_P(
    Files, BadPictureTest,
    ::testing::Values(
        BadPicture{"bmp_missing", [] { return std::vector<uint8_t>{}; }},
        BadPicture{"bmp_truncated_header", Bmp([](auto& b) { b.resize(40); })},
        BadPicture{"bmp_truncated_colours", Bmp([](auto& b) { b.resize(1000); })},
        BadPicture{"bmp_short_pixels", Bmp([](auto& b) { b.resize(b.size() - 1); })},
        BadPicture{"bmp_four_bits", Bmp([](auto& b) { le::PutU16(b, 28, 4); })},
        BadPicture{"bmp_two_planes", Bmp([](auto& b) { le::PutU16(b, 26, 2); })},
        BadPicture{"bmp_compressed", Bmp([](auto& b) { le::PutU32(b, 30, 1); })},
        BadPicture{"bmp_sixteen_colours", Bmp([](auto& b) { le::PutU32(b, 46, 16); })},
        BadPicture{"bmp_other_header", Bmp([](auto& b) { le::PutU32(b, 14, 108); })},
        BadPicture{"bmp_zero_width", Bmp([](auto& b) { le::PutU32(b, 18, 0); })},
        BadPicture{"bmp_top_down", Bmp([](auto& b) { le::PutU32(b, 22, static_cast<uint32_t>(-8)); })},
        BadPicture{"bmp_lying_height", Bmp([](auto& b) { le::PutU32(b, 22, 0x7FFFFFFF); })},
        BadPicture{"bmp_lying_width", Bmp([](auto& b) { le::PutU32(b, 18, 0x40000000); })},
        BadPicture{"pcx_missing", [] { return std::vector<uint8_t>{}; }},
        BadPicture{"pcx_truncated", Pcx([](auto& b) { b.resize(600); })},
        BadPicture{"pcx_no_palette_marker", Pcx([](auto& b) { b[b.size() - 769] = 0; })},
        BadPicture{"pcx_run_past_the_end", Pcx([](auto& b) { b.erase(b.begin() + 128 + 14, b.begin() + 128 + 16); })},
        BadPicture{"pcx_run_value_missing", [] { return MakePcx(4, 1, 4, {0xC3}); }},
        BadPicture{"pcx_four_bits", Pcx([](auto& b) { b[3] = 4; })},
        BadPicture{"pcx_unknown_encoding", Pcx([](auto& b) { b[2] = 2; })},
        BadPicture{"pcx_uncompressed_rows_short", [] { return MakeRawPcx(4, 2, 4, {1, 2, 3, 4, 5, 6, 7}); }},
        BadPicture{"pcx_three_planes", Pcx([](auto& b) { b[65] = 3; })},
        BadPicture{"pcx_negative_width", Pcx([](auto& b) { le::PutU16(b, 4, 100); })},
        BadPicture{"pcx_zero_bytes_per_line", Pcx([](auto& b) { le::PutU16(b, 66, 0); })},
        BadPicture{"pcx_huge", Pcx([](auto& b) {
                       // Sets both window maxima to 0x7FFE, 32767 pixels each way, and 0x7FFF
                       // bytes per line, far beyond the bytes in the file.
                       le::PutU16(b, 8, 0x7FFE);
                       le::PutU16(b, 10, 0x7FFE);
                       le::PutU16(b, 66, 0x7FFF);
                   })}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
