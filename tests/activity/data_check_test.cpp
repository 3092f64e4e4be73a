// SPDX-License-Identifier: GPL-3.0-or-later
// The check of the title's data before the activity starts: the items it cannot
// run without are there and well-formed, and no item names an item of another
// module that none of the title's files holds.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "activity/DataCheck.h"
#include "base/ByteOrder.h"
#include "sprites/core/AnimInstr.h"
#include "tests/support/TitleData.h"

// A namespace of its own: the unity build compiles this with the other tests of
// the activity, whose helpers have names of their own.
namespace datacheck_test {

using titledata::DataFault;
using Items = std::map<std::pair<std::string, int>, std::vector<uint8_t>>;

// The essential items, well-formed, and nothing else of module 4.
Items Essentials() {
    Items items;
    items[{"PAL", 4000}] = test::PaletteRecord(std::vector<Rgb>(256, Rgb{40, 120, 200}));
    items[{"PNT", 4001}] = test::PointRecord(640, 480);
    items[{"SP#", 4000}] = test::SpotListRecord({4001, 4002, 4003, 4004});
    for (int n = 1; n <= 4; ++n) items[{"SPT", 4000 + n}] = test::SpotRecord({100 * n, 10, 100 * n + 50, 60});
    return items;
}

std::vector<DataFault> Faults(const Items& items) {
    const titledata::ItemReader read = [&items](const std::string& tag,
                                                int number) -> std::optional<std::span<const uint8_t>> {
        auto found = items.find({tag, number});
        if (found == items.end()) return std::nullopt;
        return found->second;
    };
    const titledata::RequiredItemList list = titledata::RequiredItems(read);
    return titledata::FindDataFaults(list, read, [&items](const std::string& tag, int number) {
        return items.count({tag, number}) > 0;
    });
}

std::string Texts(const std::vector<DataFault>& faults) {
    std::string text;
    for (const DataFault& f : faults) text += f.Text() + "\n";
    return text;
}

// Hundreds of required items are missing here; only essential ones count, and an
// item named in its own module that is missing is the engine's to do without.
TEST(DataCheck, WellFormedEssentialItemsPassWhateverElseIsMissing) {
    EXPECT_EQ(Texts(Faults(Essentials())), "");
}

struct EssentialCase {
    const char* name;
    std::function<void(Items&)> damage;
    const char* tag;
    int number;
    const char* what;  // the fault's text, after "TAG NUMBER"
};

void PrintTo(const EssentialCase& c, std::ostream* out) { *out << c.name; }

class EssentialItem : public ::testing::TestWithParam<EssentialCase> {};

TEST_P(EssentialItem, MissingOrMalformedIsAnEssentialFault) {
    Items items = Essentials();
    GetParam().damage(items);
    const std::vector<DataFault> faults = Faults(items);
    ASSERT_EQ(faults.size(), 1u) << Texts(faults);
    EXPECT_EQ(faults[0].tag, GetParam().tag);
    EXPECT_EQ(faults[0].number, GetParam().number);
    EXPECT_TRUE(faults[0].essential);
    EXPECT_EQ(faults[0].Text(), std::string(GetParam().tag) + " " + std::to_string(GetParam().number) +
                                    GetParam().what);
}

void Remove(Items& items, const char* tag, int number) { items.erase({tag, number}); }
void Zero(Items& items, const char* tag, int number) {
    auto& bytes = items.at({tag, number});
    bytes.assign(bytes.size(), 0);
}
std::vector<uint8_t> MaskedSpot(uint8_t maskByte) {
    std::vector<uint8_t> spot = test::SpotRecord({10, 10, 17, 17});  // 8 x 8 pixels: rows of 2 bytes
    spot.insert(spot.end(), 16, maskByte);
    return spot;
}

INSTANTIATE_TEST_SUITE_P(
    Damage, EssentialItem,
    ::testing::Values(
        EssentialCase{"PaletteRemoved", [](Items& i) { Remove(i, "PAL", 4000); }, "PAL", 4000,
                      ", the scene palette, is missing"},
        EssentialCase{"PaletteZeroed", [](Items& i) { Zero(i, "PAL", 4000); }, "PAL", 4000,
                      ", the scene palette, gives 0 colours of the 246 the pictures use"},
        EssentialCase{"PaletteOfTheFirstColoursOnly",
                      [](Items& i) { i[{"PAL", 4000}] = test::PaletteRecord(std::vector<Rgb>(245)); }, "PAL",
                      4000, ", the scene palette, gives 245 colours of the 246 the pictures use"},
        EssentialCase{"PaletteShorterThanItsCount",
                      [](Items& i) { i[{"PAL", 4000}].resize(2 + 3 * 200); }, "PAL", 4000,
                      ", the scene palette, is not a palette (a colour count and that many colours)"},
        EssentialCase{"SceneSizeRemoved", [](Items& i) { Remove(i, "PNT", 4001); }, "PNT", 4001,
                      ", the scene size, is missing"},
        EssentialCase{"SceneSizeZeroed", [](Items& i) { Zero(i, "PNT", 4001); }, "PNT", 4001,
                      ", the scene size, gives a scene of 0 x 0, not 640 x 480"},
        EssentialCase{"SceneSizeOfAnotherScreen",
                      [](Items& i) { i[{"PNT", 4001}] = test::PointRecord(512, 342); }, "PNT", 4001,
                      ", the scene size, gives a scene of 512 x 342, not 640 x 480"},
        EssentialCase{"SceneSizeCut", [](Items& i) { i[{"PNT", 4001}].resize(3); }, "PNT", 4001,
                      ", the scene size, is too short for a width and a height"},
        EssentialCase{"SpotListRemoved", [](Items& i) { Remove(i, "SP#", 4000); }, "SP#", 4000,
                      ", the hot spot list, is missing"},
        EssentialCase{"SpotListZeroed", [](Items& i) { Zero(i, "SP#", 4000); }, "SP#", 4000,
                      ", the hot spot list, does not list SPT 4001"},
        EssentialCase{"SpotListWithoutSpotThree",
                      [](Items& i) { i[{"SP#", 4000}] = test::SpotListRecord({4001, 4002, 4004}); }, "SP#",
                      4000, ", the hot spot list, does not list SPT 4003"},
        EssentialCase{"SpotRemoved", [](Items& i) { Remove(i, "SPT", 4002); }, "SPT", 4002,
                      ", one of hot spots 1..4 of the activity, is missing"},
        EssentialCase{"SpotZeroed", [](Items& i) { Zero(i, "SPT", 4001); }, "SPT", 4001,
                      ", one of hot spots 1..4 of the activity, is an empty rectangle"},
        EssentialCase{"SpotOffTheScene",
                      [](Items& i) { i[{"SPT", 4003}] = test::SpotRecord({600, 10, 700, 60}); }, "SPT", 4003,
                      ", one of hot spots 1..4 of the activity, lies outside the scene"},
        EssentialCase{"SpotCut", [](Items& i) { i[{"SPT", 4004}].resize(6); }, "SPT", 4004,
                      ", one of hot spots 1..4 of the activity, is not a hot spot (a rectangle and its mask)"},
        EssentialCase{"SpotWithAnEmptyMask", [](Items& i) { i[{"SPT", 4001}] = MaskedSpot(0); }, "SPT", 4001,
                      ", one of hot spots 1..4 of the activity, has a mask that covers nothing"}),
    [](const auto& info) { return std::string(info.param.name); });

// The hot spot list may name its spots by module-relative numbers, and a spot may
// have a mask that covers something.
TEST(DataCheck, ModuleRelativeSpotNumbersAndAMaskThatCoversSomethingPass) {
    Items items = Essentials();
    items[{"SP#", 4000}] = test::SpotListRecord({1, 2, 3, 4});
    items[{"SPT", 4001}] = MaskedSpot(0x18);
    EXPECT_EQ(Texts(Faults(items)), "");
}

std::vector<uint8_t> Script(std::initializer_list<std::pair<int16_t, int32_t>> records) {
    std::vector<uint8_t> script;
    for (auto [opcode, operand] : records) {
        le::AppendS16(script, opcode);
        le::AppendU32(script, static_cast<uint32_t>(operand));
    }
    return script;
}

std::vector<uint8_t> Cues(std::initializer_list<uint32_t> sprites) {
    std::vector<uint8_t> cues;
    le::AppendS16(cues, static_cast<int16_t>(sprites.size()));
    for (uint32_t sprite : sprites) {
        le::AppendU32(cues, 100);  // ms
        le::AppendU32(cues, 0);
        le::AppendU32(cues, sprite);
    }
    return cues;
}

struct NamingCase {
    const char* name;
    const char* tag;  // the naming item
    int number;
    std::function<std::vector<uint8_t>()> bytes;
    const char* what;  // the fault, or "" for none
};

void PrintTo(const NamingCase& c, std::ostream* out) { *out << c.name; }

class NamingItem : public ::testing::TestWithParam<NamingCase> {};

// An item naming another module's item that is not there is damaged, and the
// activity plays on without what it names. Module 0's shared sprite, "no sprite"
// and missing items of the module's own are no fault of the naming item.
TEST_P(NamingItem, NamingAnItemThatNoFileHoldsIsAFaultTheActivityPlaysOnWith) {
    Items items = Essentials();
    items[{GetParam().tag, GetParam().number}] = GetParam().bytes();
    items[{"SPR", 3000}] = test::SolidSprite(4, 4, 10);  // another module's sprite that is there
    const std::vector<DataFault> faults = Faults(items);
    if (std::string(GetParam().what).empty()) {
        EXPECT_EQ(Texts(faults), "");
        return;
    }
    ASSERT_EQ(faults.size(), 1u) << Texts(faults);
    EXPECT_FALSE(faults[0].essential);
    EXPECT_EQ(faults[0].Text(), GetParam().what);
}

INSTANTIATE_TEST_SUITE_P(
    References, NamingItem,
    ::testing::Values(
        NamingCase{"OriginOfAnotherModulesSprite", "HT#", 4000,
                   [] { return test::OriginTable({{1000, 38, 38}, {12, 0, 0}}); },
                   "HT# 4000 names SPR 1000, which none of the title's files holds"},
        NamingCase{"MouthShapeOfAnotherModule", "CUE", 4840, [] { return Cues({804, 1000, 800}); },
                   "CUE 4840 names SPR 1000, which none of the title's files holds"},
        NamingCase{"ScriptPlayingAnotherModulesSound", "ANI", 4801,
                   [] { return Script({{AI_SET_SPRITE, 5}, {AI_PLAY_SOUND, 1500}}); },
                   "ANI 4801 names SND 1500, which none of the title's files holds"},
        NamingCase{"SpotListNamingAnotherModulesSpot", "SP#", 4000,
                   [] { return test::SpotListRecord({4001, 4002, 4003, 4004, 7001}); },
                   "SP# 4000 names SPT 7001, which none of the title's files holds"},
        NamingCase{"AnotherModulesSpriteThatIsThere", "CUE", 4840, [] { return Cues({3000}); }, ""},
        NamingCase{"SharedSpriteAndNoSprite", "CUE", 4840, [] { return Cues({1001, 5001, 1002, 2}); }, ""},
        NamingCase{"MissingSpritesOfTheModuleItself", "CUE", 4840, [] { return Cues({809, 4809}); }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace datacheck_test
