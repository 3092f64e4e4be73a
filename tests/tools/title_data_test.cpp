// SPDX-License-Identifier: GPL-3.0-or-later
// The default title data: what the build wrote next to marbleknot, and what the
// data builder writes again from content/.

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "base/ByteOrder.h"
#include "resources/ResMgr.h"
#include "resources/TagCode.h"
#include "sprites/core/AnimInstr.h"
#include "sprites/core/Sprite.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestSupport.h"
#include "tools/databuilder/CharacterScripts.h"
#include "tools/databuilder/FixedColours.h"
#include "tools/databuilder/Producers.h"
#include "tools/databuilder/SceneLayout.h"
#include "tools/databuilder/TitlePalette.h"

namespace {

using namespace databuilder;

// The folder that holds the built title data, with a trailing slash so file names can be appended
// directly.
const std::string kDataDir = std::string(TITLE_DATA_DIR) + "/";
// The two module files the data builder writes, module 0 and module 4.
const std::string kModuleFiles[] = {"MrblKnt0.res", "MrblKnt4.res"};

// Items of one built module file by (tag, number).
class BuiltFile {
public:
    // Opens one built module file through the engine's resource manager; Opened reports whether
    // that worked.
    explicit BuiltFile(const std::string& path) { opened_ = files_.Open(path); }
    bool Opened() const { return opened_; }
    // Copies one item's bytes, or returns nullopt when no item has that tag and number or the read
    // fails.
    std::optional<std::vector<uint8_t>> Item(const std::string& tag, int number) {
        ResEntry* e = files_.Find(TagCode(tag), number);
        if (!e) return std::nullopt;
        std::vector<uint8_t> bytes(e->size);
        // Reading starts from the entry's position, so it is reset to 0 to read the whole item
        // whatever an earlier read left.
        e->position = 0;
        if (!files_.Read(bytes.data(), *e, e->size)) return std::nullopt;
        return bytes;
    }
    // Numbers of every item with the given tag, in the resource manager's entry order.
    std::vector<int> Numbers(const std::string& tag) const {
        std::vector<int> out;
        for (const ResEntry& e : files_.Entries()) {
            if (e.tag == TagCode(tag)) out.push_back(static_cast<int>(e.number));
        }
        return out;
    }

private:
    CResMgr files_;
    bool opened_ = false;
};

// The origin table HT# 4000 holds 6-byte records: sprite number, x and y, each little-endian
// signed 16-bit. A trailing partial record is skipped, and a missing table gives an empty map. The
// record bytes A0 0F 05 00 FE FF give sprite 4000 the origin (5, -2).
std::map<int, ScenePoint> Origins(BuiltFile& file) {
    std::map<int, ScenePoint> origins;
    auto table = file.Item("HT#", 4000);
    if (!table) return origins;
    for (size_t at = 0; at + 6 <= table->size(); at += 6) {
        origins[le::S16(*table, at)] = ScenePoint{le::S16(*table, at + 2), le::S16(*table, at + 4)};
    }
    return origins;
}

TEST(TitleDataTest, NothingThatTheSceneAndCharactersMakeIsMissing) {
    // restool's check exits 0 or 1; any other status is an error. Lines starting with "missing "
    // are counted, and none may name a scene item.
    test::RunResult r = test::RunProgram(RESTOOL_PATH, {"check", kDataDir});
    ASSERT_TRUE(r.status == 0 || r.status == 1) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    int missing = 0;
    while (std::getline(lines, line)) {
        // rfind from position 0 only matches at the start, so this keeps lines whose prefix is
        // "missing ".
        if (line.rfind("missing ", 0) != 0) continue;
        ++missing;
        // Items of the sound and field parts of the data are listed until they land.
        EXPECT_EQ(line.find("(scene:"), std::string::npos) << line;
    }
    // Status 0 must go with no missing lines, and status 1 with at least one.
    EXPECT_EQ(r.status == 0, missing == 0) << r.out;
}

TEST(TitleDataTest, TwoBuildsFromTheSameSourcesAreByteIdentical) {
    // The data builder runs twice from the same content into two separate temporary folders. Each
    // module file must be over 1000 bytes, so an empty build cannot pass, and the two builds must
    // be byte for byte equal.
    test::TempDir first, second;
    for (const test::TempDir* dir : {&first, &second}) {
        test::RunResult r = test::RunProgram(DATABUILDER_PATH, {CONTENT_DIR, dir->Path()});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    for (const std::string& name : kModuleFiles) {
        std::vector<uint8_t> a = test::ReadBytes(first.File(name));
        ASSERT_GT(a.size(), 1000u) << name;
        EXPECT_TRUE(a == test::ReadBytes(second.File(name))) << name << " differs between two builds";
    }
    EXPECT_TRUE(std::filesystem::is_empty(first.Path()) == false);
}

// Module 0's PAL 0 and module 4's PAL 4000 must be the same 770 bytes: two leading bytes, then 256
// RGB triples. Entry i starts at byte 2 + 3i, so entry 10 starts at byte 32.
TEST(TitleDataTest, BothModulesShareOnePaletteThatKeepsItsFixedEntries) {
    BuiltFile m0(kDataDir + "MrblKnt0.res"), m4(kDataDir + "MrblKnt4.res");
    ASSERT_TRUE(m0.Opened() && m4.Opened());
    auto title = m0.Item("PAL", 0);
    auto scene = m4.Item("PAL", 4000);
    ASSERT_TRUE(title && scene);
    EXPECT_TRUE(*title == *scene);
    ASSERT_EQ(title->size(), 2u + 3 * 256);
    for (const FixedColour& f : FixedColours()) {
        size_t at = 2 + 3 * static_cast<size_t>(f.index);
        EXPECT_EQ((*title)[at], f.colour.r) << f.name;
        EXPECT_EQ((*title)[at + 1], f.colour.g) << f.name;
        EXPECT_EQ((*title)[at + 2], f.colour.b) << f.name;
    }
}

// Module 0's dialog pictures: the thumb bitmap and the four icons.
constexpr int kDialogPictures[] = {200, 201, 202, 204, 205};

// True when the sprite number is one of the five dialog pictures, which are checked separately
// below.
bool IsDialogPicture(int number) {
    return std::find(std::begin(kDialogPictures), std::end(kDialogPictures), number) != std::end(kDialogPictures);
}

// Every sprite of both files but the dialogs' uses index 0 (transparent) and title
// colours only.
TEST(TitlePicturesTest, EverySpriteUsesOnlyTransparencyAndTitleColours) {
    // Every sprite of both files except the dialog pictures is decoded and scanned. A pixel passes
    // if it is 0 or lies from kFirstTitleEntry to kLastTitleEntry; the count of any others must be
    // 0.
    for (const std::string& name : kModuleFiles) {
        BuiltFile file(kDataDir + name);
        ASSERT_TRUE(file.Opened()) << name;
        for (int number : file.Numbers("SPR")) {
            if (IsDialogPicture(number)) continue;
            CSprite sprite(number);
            ASSERT_TRUE(sprite.Decode(*file.Item("SPR", number))) << number;
            int outside = 0;
            for (int y = 0; y < sprite.height; ++y) {
                for (int x = 0; x < sprite.width; ++x) {
                    uint8_t i = sprite.PixelAt(x, y);
                    if (i != 0 && (i < kFirstTitleEntry || i > kLastTitleEntry)) ++outside;
                }
            }
            EXPECT_EQ(outside, 0) << "sprite " << number << " has pixels outside 10..245";
        }
    }
}

// The dialogs' pictures are drawn opaque in the display's static colours, which
// no palette changes: icons 32 x 32 with something drawn on the dialog's face, and
// the thumb's three 9 x 16 images with their lit and shadowed edges.
TEST(TitlePicturesTest, TheDialogPicturesUseTheStaticColoursOnly) {
    BuiltFile file(kDataDir + "MrblKnt0.res");
    ASSERT_TRUE(file.Opened());
    // Palette indexes of the static colours the dialog pictures use; kFace is the dialog's face
    // colour.
    constexpr uint8_t kFace = 7, kWhite = 255, kBlack = 0, kGrey = 248;
    for (int number : kDialogPictures) {
        auto record = file.Item("SPR", number);
        ASSERT_TRUE(record) << number;
        CSprite sprite(number);
        ASSERT_TRUE(sprite.Decode(*record)) << number;
        // The thumb bitmap (200) is 27 x 16, three 9-pixel-wide images side by side; the icons are
        // 32 x 32. All have their origin at (0, 0).
        EXPECT_EQ(sprite.width, number == 200 ? 27 : 32) << number;
        EXPECT_EQ(sprite.height, number == 200 ? 16 : 32) << number;
        EXPECT_EQ(sprite.originX, 0);
        EXPECT_EQ(sprite.originY, 0);
        int face = 0, outside = 0;
        for (int y = 0; y < sprite.height; ++y) {
            for (int x = 0; x < sprite.width; ++x) {
                const uint8_t i = sprite.PixelAt(x, y);
                if (i >= kFirstTitleEntry && i <= kLastTitleEntry) ++outside;
                if (i == kFace) ++face;
            }
        }
        EXPECT_EQ(outside, 0) << "sprite " << number << " has title colours";
        EXPECT_GT(face, 0) << number << ": undrawn pixels show the face";
        // Face pixels must appear but cover less than three quarters of the picture, so each
        // picture shows something besides the face.
        EXPECT_LT(face, sprite.width * sprite.height * 3 / 4) << number << ": something is drawn";
    }
    CSprite thumb(200);
    ASSERT_TRUE(thumb.Decode(*file.Item("SPR", 200)));
    // Image n starts at x = 9n. Its top-left pixel is white and its bottom-left is the face. Its
    // right edge at row 5 and its bottom middle are black, except in the third image, where they
    // are grey.
    for (int image = 0; image < 3; ++image) {
        const int left = image * 9;
        EXPECT_EQ(thumb.PixelAt(left, 0), kWhite) << image;
        EXPECT_EQ(thumb.PixelAt(left, 15), kFace) << image << ": beside the point";
        EXPECT_EQ(thumb.PixelAt(left + 8, 5), image == 2 ? kGrey : kBlack) << image;
        EXPECT_EQ(thumb.PixelAt(left + 4, 15), image == 2 ? kGrey : kBlack) << image << ": the point";
    }
    // Column 4 of image 0 and of image 1 at row 5 must differ, showing the face of the pressed
    // thumb.
    EXPECT_NE(thumb.PixelAt(4, 5), thumb.PixelAt(9 + 4, 5)) << "the pressed thumb's face differs";
}

// The scene's and characters' sprites against their drawings: transparent exactly
// where the drawing is, and placed by their origins where the drawing stands.
class ScenePicturesTest : public ::testing::Test {
protected:
    // Builds the scene and character data once for the whole suite from the content folder, into
    // two heap-allocated modules that TearDownTestSuite deletes.
    static void SetUpTestSuite() {
        module0_ = new ModuleData(0);
        module4_ = new ModuleData(4);
        BuildContext context{std::string(CONTENT_DIR) + "/", ""};
        AddSceneArt(context, *module0_, *module4_);
        AddCharacters(context, *module4_);
    }
    static void TearDownTestSuite() {
        delete module0_;
        delete module4_;
    }
    static ModuleData* module0_;
    static ModuleData* module4_;
};
ModuleData* ScenePicturesTest::module0_ = nullptr;
ModuleData* ScenePicturesTest::module4_ = nullptr;

// Each picture's sprite number is module × 1000 + its number, so picture 12 of module 4 is sprite
// 4012. A source pixel counts as drawn when its alpha is at least kOpaqueAlpha; a drawn pixel must
// decode to a nonzero index and an undrawn one to 0.
TEST_F(ScenePicturesTest, PixelsOutsideTheDrawnShapeAreTransparentAndDrawnOnesAreNot) {
    for (ModuleData* module : {module0_, module4_}) {
        BuiltFile file(kDataDir + "MrblKnt" + std::to_string(module->Module()) + ".res");
        ASSERT_TRUE(file.Opened());
        for (const ModuleData::Picture& p : module->Pictures()) {
            const int number = module->Module() * 1000 + p.number;
            auto record = file.Item("SPR", number);
            ASSERT_TRUE(record) << number;
            CSprite sprite(number);
            ASSERT_TRUE(sprite.Decode(*record));
            ASSERT_EQ(sprite.width, p.image.width) << number;
            ASSERT_EQ(sprite.height, p.image.height) << number;
            int wrong = 0;
            for (int y = 0; y < sprite.height; ++y) {
                for (int x = 0; x < sprite.width; ++x) {
                    bool drawn = p.image.pixels[static_cast<size_t>(y) * p.image.width + x].a >= kOpaqueAlpha;
                    if (drawn != (sprite.PixelAt(x, y) != 0)) ++wrong;
                }
            }
            EXPECT_EQ(wrong, 0) << "sprite " << number;
        }
    }
}

TEST_F(ScenePicturesTest, ButtonsAndPanelsStandWhereTheActivityPutsThem) {
    BuiltFile file(kDataDir + "MrblKnt4.res");
    std::map<int, ScenePoint> origins = Origins(file);
    // Looks up the sprite's origin; operator[] gives (0, 0) when the table has none. The two
    // position checks reduce to the origin lying within 3 pixels of zero on each axis. Width and
    // height may differ from the box by up to 5.
    auto covers = [&](int sprite, int x, int y, int width, int height) {
        CSprite s(4000 + sprite);
        ASSERT_TRUE(s.Decode(*file.Item("SPR", 4000 + sprite))) << sprite;
        ScenePoint o = origins[sprite];
        // The picture drawn at (x, y) covers the box, at most 3 pixels beyond it.
        EXPECT_NEAR(x - o.x, x, 3) << sprite;
        EXPECT_NEAR(y - o.y, y, 3) << sprite;
        EXPECT_NEAR(s.width, width, 5) << sprite;
        EXPECT_NEAR(s.height, height, 5) << sprite;
    };
    // Each direction button has three looks, numbered from its base sprite. Compass buttons (index
    // below 4) are 36 x 36, index 4 is 52 x 47, and the rest are 56 x 35.
    for (const DirectionButtonPlace& b : kDirectionButtons) {
        bool compass = b.index < 4;
        int width = compass ? 36 : b.index == 4 ? 52 : 56;
        int height = compass ? 36 : b.index == 4 ? 47 : 35;
        for (int look = 0; look < 3; ++look) covers(b.baseSprite + look, b.x, b.y, width, height);
    }
    covers(kSetAButton, kSetAAt.x, kSetAAt.y, 76, 38);
    covers(kSetBButton + 1, kSetBAt.x, kSetBAt.y, 76, 38);
    covers(kExitButton, kExitAt.x, kExitAt.y, 38, 38);
}

TEST(TitleDataTest, TheScanningHighlightIsCentredOnItsTarget) {
    BuiltFile module0(kDataDir + "MrblKnt0.res"), module4(kDataDir + "MrblKnt4.res");
    CSprite highlight(kHighlightSprite);
    // The highlight sprite lives in module 0 but takes its origin from module 4's table. The
    // origin must be half its size by integer division, so a width of 49 gives x = 24; the width
    // must be at least 48.
    ASSERT_TRUE(highlight.Decode(*module0.Item("SPR", kHighlightSprite)));
    // Module 4's origin table gives the shared sprite its origin when the module is entered.
    ScenePoint o = Origins(module4)[kHighlightSprite];
    EXPECT_EQ(o.x, highlight.width / 2);
    EXPECT_EQ(o.y, highlight.height / 2);
    EXPECT_GE(highlight.width, 48);
}

TEST(HotSpotsTest, TheSpotListNamesFourSpotsAndTheShapedOnesHitOnlyOnTheirBadge) {
    BuiltFile file(kDataDir + "MrblKnt4.res");
    auto list = file.Item("SP#", 4000);
    ASSERT_TRUE(list);
    // SP# 4000 is two leading bytes followed by four 16-bit spot numbers, which must be 4001 to
    // 4004 in order.
    ASSERT_EQ(list->size(), 2u + 2 * 4);
    int shaped = 0;
    for (int i = 0; i < 4; ++i) {
        int id = le::U16(*list, 2 + 2 * static_cast<size_t>(i));
        EXPECT_EQ(id, 4001 + i);
        auto spot = file.Item("SPT", id);
        ASSERT_TRUE(spot);
        // Each SPT item starts with a rectangle of four signed 16-bit values; left must be less
        // than right and top less than bottom. An item of exactly 8 bytes is a plain rectangle; a
        // longer one carries a mask.
        int left = le::S16(*spot, 0), top = le::S16(*spot, 2), right = le::S16(*spot, 4), bottom = le::S16(*spot, 6);
        EXPECT_LT(left, right);
        EXPECT_LT(top, bottom);
        if (spot->size() == 8) continue;
        ++shaped;
        // Mask rows are padded to an even number of bytes: a width of 20 needs 3 bytes, rounded up
        // to 4. Bits run from the high bit first, so x = 0 is bit 7 of the row's first byte.
        const int width = right - left + 1, height = bottom - top + 1, row = ((width + 7) / 8 + 1) & ~1;
        ASSERT_EQ(spot->size(), 8u + static_cast<size_t>(row) * height);
        auto bit = [&](int x, int y) { return ((*spot)[8 + static_cast<size_t>(y) * row + x / 8] >> (7 - x % 8)) & 1; };
        EXPECT_EQ(bit(0, 0), 0) << "a round badge's corner is not part of it";
        EXPECT_EQ(bit(width / 2, height / 2), 1) << "its middle is";
    }
    EXPECT_GE(shaped, 1);
}

// What a script leaves: its last sprite and its last position (none: unmoved).
struct ScriptEnd {
    int sprite = -1;
    std::optional<ScenePoint> place;
};
// Walks a script's records and keeps the last SET_SPRITE operand and the last MOVE_TO position,
// whose low and high parts are x and y. Any restart is reported, since a character script must end
// by itself.
ScriptEnd EndOf(const std::vector<uint8_t>& item) {
    ScriptEnd end;
    for (const AniRecord& r : ParseAniItem(item)) {
        if (r.opcode == AI_SET_SPRITE) end.sprite = static_cast<int>(r.operand);
        if (r.opcode == AI_MOVE_TO) {
            CAnimInstr i(r.opcode, r.operand);
            end.place = ScenePoint{i.Low(), i.High()};
        }
        EXPECT_NE(r.opcode, AI_RESTART) << "a character script must end by itself";
    }
    return end;
}

TEST(CharacterScriptsTest, EveryScriptEndsInThePoseAndPlaceTheActivityLeavesItsCharacterIn) {
    BuiltFile file(kDataDir + "MrblKnt4.res");
    struct Expect {
        std::vector<int> scripts;
        int sprite;
        ScenePoint place;
    };
    // Each group of scripts must leave its character in the given sprite; the position is compared
    // only when the script moves the character. The dog's script 801 ends on sprite 2.
    const Expect expectations[] = {
        {{802, 803, 920, 921, 922, 923, 924, 925, 940, 941, 942, 943}, kAGuided, kAGuidedAt},
        {{930, 931, 932, 933, 934, 935, 945, 946, 947, 948}, kBRest, kBAt},
        {{801}, 2, kDogAt},
    };
    for (const Expect& e : expectations) {
        for (int number : e.scripts) {
            auto item = file.Item("ANI", 4000 + number);
            ASSERT_TRUE(item) << number;
            ScriptEnd end = EndOf(*item);
            EXPECT_EQ(end.sprite, e.sprite) << "script " << number;
            if (end.place) {
                EXPECT_EQ(end.place->x, e.place.x) << "script " << number;
                EXPECT_EQ(end.place->y, e.place.y) << "script " << number;
            }
        }
    }
}

// Jumps of loops and of "while the sound plays" stay inside their script, and the
// talking loops go back to their first mouth shape.
TEST(CharacterScriptsTest, JumpsLeadBackToTheStartOfTheirBlock) {
    BuiltFile file(kDataDir + "MrblKnt4.res");
    int talking = 0;
    for (const NumberedScript& script : CharacterScripts()) {
        const int number = 4000 + script.number;
        auto item = file.Item("ANI", number);
        ASSERT_TRUE(item) << number;
        std::vector<AniRecord> records = ParseAniItem(*item);
        for (size_t pc = 0; pc < records.size(); ++pc) {
            int target = -1;
            // A loop's target is pc + jump + 1, so a loop at pc 10 with jump -4 goes back to
            // record 7. Every target must be at least 0 and before the jump itself.
            if (records[pc].opcode == AI_LOOP) target = static_cast<int>(pc) + LoopOperand::From(records[pc].operand).jump + 1;
            if (records[pc].opcode == AI_IF_SOUND_JUMP) {
                // The sound jump's operand is read as signed. Its target must directly follow a
                // PLAY_SOUND and be a SET_SPRITE, which is the talking loop's first mouth shape;
                // each such jump counts as one talking loop.
                target = static_cast<int>(pc) + static_cast<int32_t>(records[pc].operand) + 1;
                ASSERT_GE(target, 1) << "script " << number;
                EXPECT_EQ(records[static_cast<size_t>(target) - 1].opcode, AI_PLAY_SOUND) << "script " << number;
                EXPECT_EQ(records[static_cast<size_t>(target)].opcode, AI_SET_SPRITE) << "script " << number;
                ++talking;
            }
            if (target != -1) {
                EXPECT_GE(target, 0) << "script " << number;
                EXPECT_LT(target, static_cast<int>(pc)) << "script " << number;
            }
        }
    }
    EXPECT_GE(talking, 4);  // B's four nudges
}

struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};
// Reads a PNG through libpng's simplified API as packed 8-bit RGB, three bytes per pixel; a stride
// of 0 means rows follow each other without padding. Returns false if the file cannot be opened or
// decoding fails.
bool ReadPng(const std::string& path, Shot* out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    out->rgb.resize(PNG_IMAGE_SIZE(image));
    out->width = static_cast<int>(image.width);
    out->height = static_cast<int>(image.height);
    return png_image_finish_read(&image, nullptr, out->rgb.data(), 0, nullptr) != 0;
}

// A copy of the built data in a temporary folder, so that a run's preference file
// stays out of the build.
TEST(TitleRunTest, AfterTheFadeTheScreenShowsTheSceneInItsOwnColours) {
    test::TempDir dir;
    for (const char* name : {"MrblKnt0.res", "MrblKnt4.res", "QORNFNT1.FON"}) {
        std::filesystem::copy_file(kDataDir + name, dir.File(name));
    }
    // The run script waits 3000 ms, then saves a screenshot; the run must exit with status 0 and
    // give a 640 x 480 image.
    std::ofstream(dir.File("run.script")) << "wait 3000\nshot " << dir.File("scene.png") << "\n";
    test::RunResult r =
        test::RunProgram(MARBLEKNOT_PATH, {"--headless", "--script", dir.File("run.script"), "--data", dir.Path()});
    ASSERT_EQ(r.status, 0) << r.err;
    Shot shot;
    ASSERT_TRUE(ReadPng(dir.File("scene.png"), &shot));
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 480);

    BuiltFile file(dir.File("MrblKnt4.res"));
    CSprite backdrop(4000);
    ASSERT_TRUE(backdrop.Decode(*file.Item("SPR", 4000)));
    auto palette = *file.Item("PAL", 4000);
    // Where nothing covers the backdrop the screen shows it exactly; buttons,
    // characters and the field's view cover at most half of it.
    int same = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            // Looks up the backdrop pixel's palette colour, 2 + 3 × index into the PAL item, and
            // compares it with the screenshot pixel at 3 × (y × 640 + x).
            size_t at = 2 + 3 * static_cast<size_t>(backdrop.PixelAt(x, y));
            const uint8_t* p = &shot.rgb[3 * (static_cast<size_t>(y) * 640 + x)];
            if (p[0] == palette[at] && p[1] == palette[at + 1] && p[2] == palette[at + 2]) ++same;
        }
    }
    // More than half of the 307200 pixels, so over 153600, must match the backdrop exactly.
    EXPECT_GT(same, 640 * 480 / 2) << "the faded-in screen is not the scene";
}

}  // namespace
