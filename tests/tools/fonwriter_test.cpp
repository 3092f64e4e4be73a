// SPDX-License-Identifier: GPL-3.0-or-later
// The FON writer: FreeType reads what it writes, face by face and glyph by glyph,
// and the built title font file holds the font table's twelve faces.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_WINFONTS_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "tests/support/TestSupport.h"
#include "text/FontTable.h"
#include "tools/fonwriter/FntWriter.h"
#include "tools/fonwriter/FonWriter.h"
#include "tools/fonwriter/GlyphRenderer.h"
#include "tools/fonwriter/TitleFonts.h"

namespace {

using fonwriter::BitmapFace;
using fonwriter::Glyph;

// Owns one FT_Library and every face opened through it. Faces sit in unique_ptrs whose deleter is
// FT_Done_Face. FreeType reads a memory face straight from the caller's buffer, so the byte vector
// must outlive this object. Each test here declares its bytes before the FreeType object for that
// reason.
class FreeType {
public:
    // A failed init only records a test failure; library_ then stays null, and later Open calls
    // return null.
    FreeType() { EXPECT_EQ(FT_Init_FreeType(&library_), 0); }
    ~FreeType() {
        // Faces are released before the library they belong to; reversing these two lines would
        // free faces through a library that is already gone.
        faces_.clear();
        FT_Done_FreeType(library_);
    }
    // The face at index, or null; index -1 only counts the faces.
    FT_Face Open(const std::vector<uint8_t>& bytes, FT_Long index) {
        FT_Face face = nullptr;
        // A nonzero FreeType error yields null and stores nothing, so callers' ASSERT_NE stops the
        // test there.
        if (FT_New_Memory_Face(library_, bytes.data(), FT_Long(bytes.size()), index, &face)) return nullptr;
        faces_.emplace_back(face, FT_Done_Face);
        // Raster faces come with a charmap by code that FreeType does not select itself.
        if (!face->charmap && face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
        return face;
    }

private:
    FT_Library library_ = nullptr;
    // Keeps each opened face alive until destruction, so callers hold plain FT_Face pointers
    // without freeing them.
    std::vector<std::unique_ptr<FT_FaceRec_, FT_Error (*)(FT_Face)>> faces_;
};

// A face whose glyph for character c is c - first + 1 pixels wide, with a
// diagonal and a full first row, so that column order and bit order both show.
BitmapFace PatternFace(const std::string& name, int height, int widthScale = 1) {
    // Each glyph is row-major ink of width times height. With widthScale 21, character
    // firstChar+25 gives (25 % 20) * 21 + 1 = 106 pixels. The widest glyph is 19 * 21 + 1 = 400.
    BitmapFace face;
    face.faceName = name;
    face.pixelHeight = height;
    face.ascent = height - 2;
    face.externalLeading = 3;
    // Integer division: height 9 gives 6 points, 17 gives 12.
    face.points = height * 3 / 4;
    face.weight = 700;
    face.italic = true;
    for (int c = face.firstChar; c <= face.lastChar; ++c) {
        Glyph g;
        g.width = (c - face.firstChar) % 20 * widthScale + 1;
        g.ink.assign(size_t(g.width) * size_t(height), 0);
        for (int x = 0; x < g.width; ++x) g.ink[size_t(x)] = 1;
        for (int y = 0; y < height && y < g.width; ++y) g.ink[size_t(y) * size_t(g.width) + size_t(y)] = 1;
        face.glyphs.push_back(std::move(g));
    }
    return face;
}

// A face that MakeFnt rejects is skipped after recording a failure. A failed MakeFon returns an
// empty vector, so Open then returns null and the caller's assert ends the test.
std::vector<uint8_t> FonOf(const std::vector<BitmapFace>& faces) {
    fonwriter::FonContents contents{"TEST", "test faces", {}};
    for (const BitmapFace& f : faces) {
        auto fnt = fonwriter::MakeFnt(f);
        EXPECT_TRUE(fnt.has_value());
        if (fnt) contents.fonts.push_back(*fnt);
    }
    std::string error;
    auto fon = fonwriter::MakeFon(contents, &error);
    EXPECT_TRUE(fon.has_value()) << error;
    return fon.value_or(std::vector<uint8_t>{});
}

// Every glyph FreeType loads is the glyph that was written, pixel for pixel.
void ExpectGlyphsRoundTrip(FT_Face face, const BitmapFace& written) {
    // Raster faces have fixed strikes; the single strike must be selected before glyphs load.
    ASSERT_EQ(FT_Select_Size(face, 0), 0);
    for (int c = written.firstChar; c <= written.lastChar; ++c) {
        const Glyph& g = *written.GlyphOf(uint8_t(c));
        // The character goes through the charmap Open selected, so a wrong charmap shows up here
        // as a wrong glyph.
        ASSERT_EQ(FT_Load_Glyph(face, FT_Get_Char_Index(face, FT_ULong(c)), FT_LOAD_DEFAULT), 0) << c;
        const FT_Bitmap& bm = face->glyph->bitmap;
        ASSERT_EQ(int(bm.width), g.width) << c;
        ASSERT_EQ(int(bm.rows), written.pixelHeight) << c;
        // Advance is in 26.6 fixed point: a 5-pixel glyph reports 320, and 320 >> 6 is 5.
        EXPECT_EQ(face->glyph->advance.x >> 6, g.width) << c;
        for (int y = 0; y < written.pixelHeight; ++y) {
            for (int x = 0; x < g.width; ++x) {
                // Rows are pitch bytes apart and bits run most significant first; x = 10 reads
                // byte 1 with mask 0x80 >> 2 = 0x20.
                bool on = (bm.buffer[y * bm.pitch + (x >> 3)] & (0x80 >> (x & 7))) != 0;
                ASSERT_EQ(on, g.ink[size_t(y) * size_t(g.width) + size_t(x)] != 0) << "char " << c << " at " << x << "," << y;
            }
        }
    }
}

// Two faces of different heights guard against the writer mixing up the offsets of the first and
// second face.
TEST(FonWriter, FreeTypeReadsEveryFaceAndGlyphBack) {
    std::vector<BitmapFace> faces = {PatternFace("ALPHA", 9), PatternFace("BETA", 17)};
    std::vector<uint8_t> fon = FonOf(faces);
    FreeType ft;
    // Index -1 opens nothing usable for glyphs; it only reports how many faces the file holds.
    FT_Face counted = ft.Open(fon, -1);
    ASSERT_NE(counted, nullptr);
    EXPECT_EQ(counted->num_faces, 2);
    for (size_t i = 0; i < faces.size(); ++i) {
        FT_Face face = ft.Open(fon, FT_Long(i));
        ASSERT_NE(face, nullptr);
        EXPECT_STREQ(face->family_name, faces[i].faceName.c_str());
        FT_WinFNT_HeaderRec header;
        ASSERT_EQ(FT_Get_WinFNT_Header(face, &header), 0);
        EXPECT_EQ(header.pixel_height, faces[i].pixelHeight);
        EXPECT_EQ(header.ascent, faces[i].ascent);
        EXPECT_EQ(header.external_leading, 3);
        EXPECT_EQ(header.weight, 700);
        EXPECT_EQ(header.italic, 1);
        EXPECT_EQ(header.version, 0x200);
        ExpectGlyphsRoundTrip(face, faces[i]);
    }
}

TEST(FonWriter, LargeFacesUseVersionThreeAndAWiderAlignment) {
    // Glyphs up to 400 pixels wide and 200 high: far beyond 64 KiB a face and 1 MiB
    // a file, so offsets need 32 bits inside the face and a shift above 4 outside.
    std::vector<BitmapFace> faces = {PatternFace("HUGE1", 200, 21), PatternFace("HUGE2", 200, 21)};
    std::vector<uint8_t> fon = FonOf(faces);
    // The file must really pass 1 MiB, or a shift of 4 would still be enough and the check below
    // would prove nothing.
    ASSERT_GT(fon.size(), size_t{1} << 20);
    // The new header's offset is stored at a fixed place; the resource table's offset is relative
    // to that header.
    uint32_t ne = le::U32(fon, fonwriter::ne::kNewHeaderOffset);
    uint16_t resources = le::U16(fon, ne + fonwriter::ne::kResourceTable);
    // The resource table starts with the alignment shift. A 16-bit offset shifted by 4 reaches
    // only 65536 * 16 = 1 MiB, so larger files need a bigger shift.
    EXPECT_GT(le::U16(fon, ne + resources), 4);
    FreeType ft;
    FT_Face face = ft.Open(fon, 1);
    ASSERT_NE(face, nullptr);
    FT_WinFNT_HeaderRec header;
    ASSERT_EQ(FT_Get_WinFNT_Header(face, &header), 0);
    // The second face is checked because it lies past the first huge face, where offsets are
    // largest.
    EXPECT_EQ(header.version, 0x300);
    ExpectGlyphsRoundTrip(face, faces[1]);
}

TEST(FonWriter, MissingCharactersShowTheDefaultGlyph) {
    BitmapFace face = PatternFace("GAPS", 10);
    face.defaultChar = 'A';
    std::vector<uint8_t> fon = FonOf({face});
    FreeType ft;
    FT_Face f = ft.Open(fon, 0);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(FT_Select_Size(f, 0), 0);
    // The newline is taken as a character the face leaves out, so FreeType should fall back to the
    // default glyph; widths differ per character, so width identifies the glyph.
    ASSERT_EQ(FT_Load_Char(f, '\n', FT_LOAD_DEFAULT), 0);
    EXPECT_EQ(int(f->glyph->bitmap.width), face.GlyphOf('A')->width);
}

// A label for the case and a function that breaks one rule of an otherwise valid PatternFace.
struct BadFace {
    const char* what;
    void (*spoil)(BitmapFace&);
};

class FntWriterRefuses : public ::testing::TestWithParam<BadFace> {};

// Each case must both return nothing and explain why, so a silent refusal also fails.
TEST_P(FntWriterRefuses, InconsistentFaces) {
    BitmapFace face = PatternFace("BAD", 8);
    GetParam().spoil(face);
    std::string error;
    EXPECT_FALSE(fonwriter::MakeFnt(face, &error).has_value());
    EXPECT_FALSE(error.empty());
}

// The spoilers: one glyph fewer than the range, a zero-width glyph, ink one pixel longer than
// width times height, ascent 9 in an 8-pixel cell, and a default character of 0x10.
INSTANTIATE_TEST_SUITE_P(
    Cases, FntWriterRefuses,
    ::testing::Values(BadFace{"glyph missing", [](BitmapFace& f) { f.glyphs.pop_back(); }},
                      BadFace{"zero width", [](BitmapFace& f) { f.glyphs[3] = Glyph{0, {}}; }},
                      BadFace{"ink of the wrong size", [](BitmapFace& f) { f.glyphs[3].ink.push_back(1); }},
                      BadFace{"ascent below the cell", [](BitmapFace& f) { f.ascent = 9; }},
                      BadFace{"default outside the range", [](BitmapFace& f) { f.defaultChar = 0x10; }}));

// First an empty font list, then a valid FNT cut short by its last byte; MakeFon must refuse both.
TEST(FonWriter, RefusesNoFontsAndIncompleteFonts) {
    std::string error;
    EXPECT_FALSE(fonwriter::MakeFon({"X", "none", {}}, &error).has_value());
    auto fnt = fonwriter::MakeFnt(PatternFace("CUT", 8));
    ASSERT_TRUE(fnt.has_value());
    fnt->pop_back();
    EXPECT_FALSE(fonwriter::MakeFon({"X", "cut", {*fnt}}, &error).has_value());
}

// Needs the installed outline fonts, and renders a 15-pixel regular face.
TEST(GlyphRenderer, CellsHoldAccentsAndDescendersAtTheAskedHeight) {
    auto sources = fonwriter::FindSourceFonts();
    ASSERT_TRUE(sources.has_value()) << "scripts/install-deps.sh installs SIL Andika and DejaVu";
    auto face = fonwriter::RenderBitmapFace(sources->regular, {"T", 15, 400, false, ""});
    ASSERT_TRUE(face.has_value());
    EXPECT_EQ(face->pixelHeight, 15);
    EXPECT_GT(face->ascent, 7);
    EXPECT_LT(face->ascent, 15);
    // Returns the top and bottom inked rows; a glyph without ink gives (15, -1).
    auto inkRows = [&](uint8_t c) {
        const Glyph& g = *face->GlyphOf(c);
        int top = 15, bottom = -1;
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < g.width; ++x)
                if (g.ink[size_t(y * g.width + x)]) top = std::min(top, y), bottom = std::max(bottom, y);
        return std::pair{top, bottom};
    };
    // An accented capital reaches higher than the plain one; a descender goes below the baseline.
    EXPECT_LT(inkRows(0xC0).first, inkRows('A').first);
    EXPECT_GE(inkRows('g').second, face->ascent);
    EXPECT_LT(inkRows('A').second, face->ascent);
    // Space must still get width for spacing even though it has no ink.
    EXPECT_GT(face->GlyphOf(' ')->width, 1);
    EXPECT_GT(face->GlyphOf('W')->width, face->GlyphOf('i')->width);
}

// Random bytes, a missing file, and a directory holding no source fonts must all be refused.
TEST(GlyphRenderer, RefusesWhatIsNotAnOutlineFont) {
    test::TempDir dir;
    test::WriteBytes(dir.File("junk.ttf"), test::Pattern(5000));
    std::string error;
    EXPECT_FALSE(fonwriter::RenderBitmapFace(dir.File("junk.ttf"), {"T", 15, 400, false, ""}, &error).has_value());
    EXPECT_FALSE(fonwriter::RenderBitmapFace(dir.File("none.ttf"), {"T", 15, 400, false, ""}, &error).has_value());
    EXPECT_FALSE(fonwriter::FindSourceFonts({dir.Path()}).has_value());
}

// The file the build made, next to marbleknot.
TEST(TitleFontFile, FreeTypeReportsTheTwelveFacesOfTheTable) {
    // The path is fixed by the build, so this test checks the shipped file and not one made here.
    std::vector<uint8_t> fon = test::ReadBytes(MK_TITLE_FONT_FILE);
    FreeType ft;
    FT_Face counted = ft.Open(fon, -1);
    ASSERT_NE(counted, nullptr);
    // The loop below runs over the table's size; this assert keeps the file and the table in step
    // at twelve.
    ASSERT_EQ(counted->num_faces, 12);
    for (size_t i = 0; i < kTitleFonts.size(); ++i) {
        const TitleFont& entry = kTitleFonts[i];
        FT_Face face = ft.Open(fon, FT_Long(i));
        ASSERT_NE(face, nullptr) << entry.face;
        EXPECT_EQ(std::string(face->family_name), entry.face);
        EXPECT_EQ(bool(face->style_flags & FT_STYLE_FLAG_ITALIC), entry.italic) << entry.face;
        FT_WinFNT_HeaderRec header;
        ASSERT_EQ(FT_Get_WinFNT_Header(face, &header), 0);
        EXPECT_EQ(header.pixel_height, entry.height) << entry.face;
        EXPECT_EQ(header.weight, entry.weight) << entry.face;
        EXPECT_EQ(header.italic != 0, entry.italic) << entry.face;
        EXPECT_GT(header.external_leading, 0) << entry.face;
        ASSERT_EQ(face->num_fixed_sizes, 1);
        // The strike height includes external leading: a 15-pixel cell with leading 2 reports 17.
        EXPECT_EQ(face->available_sizes[0].height, entry.height + header.external_leading) << entry.face;
        // Every character of the code page loads at the cell height.
        ASSERT_EQ(FT_Select_Size(face, 0), 0);
        // 0x20 to 0xFF covers 224 characters; each must load at the full cell height.
        for (int c = 0x20; c <= 0xFF; ++c) {
            ASSERT_EQ(FT_Load_Char(face, FT_ULong(c), FT_LOAD_DEFAULT), 0) << entry.face << " " << c;
            EXPECT_EQ(int(face->glyph->bitmap.rows), entry.height);
        }
    }
}

// The fonts' licences keep the source family's name for the original: the title's
// faces and file are named by the title alone, and every face carries the glyphs'
// owner and licence.
TEST(TitleFontFile, NamesNoSourceFamilyAndEveryFaceCarriesItsLicence) {
    std::vector<uint8_t> fon = test::ReadBytes(MK_TITLE_FONT_FILE);
    const std::string bytes(fon.begin(), fon.end());
    // The search runs over the raw bytes, so a family name anywhere in the file fails, not only in
    // face names.
    for (const char* family : {"Andika", "DejaVu"}) EXPECT_EQ(bytes.find(family), std::string::npos) << family;
    FreeType ft;
    for (size_t i = 0; i < kTitleFonts.size(); ++i) {
        FT_Face face = ft.Open(fon, FT_Long(i));
        ASSERT_NE(face, nullptr);
        FT_WinFNT_HeaderRec header;
        ASSERT_EQ(FT_Get_WinFNT_Header(face, &header), 0);
        const std::string notice(reinterpret_cast<const char*>(header.copyright));
        const bool named = notice.find("Open Font License") != std::string::npos ||
                           notice.find("Bitstream Vera Fonts licence") != std::string::npos;
        EXPECT_TRUE(named) << kTitleFonts[i].face << ": " << notice;
    }
}

// Two builds from the same sources must match each other and the file the build wrote, so
// rebuilding never changes the shipped bytes.
TEST(TitleFontFile, BuildingTwiceGivesTheSameBytes) {
    auto sources = fonwriter::FindSourceFonts();
    ASSERT_TRUE(sources.has_value());
    auto first = fonwriter::BuildTitleFontFile(*sources);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, fonwriter::BuildTitleFontFile(*sources).value());
    EXPECT_EQ(*first, test::ReadBytes(MK_TITLE_FONT_FILE));
}

}  // namespace
