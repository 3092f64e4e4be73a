// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program over a copy of the default data with one item damaged: the
// damage is told once in the damaged-file message, naming the file and the item,
// never as a missing CD. Without an item the activity cannot run the program ends
// before the activity starts; with an item that names another module's picture it
// plays on, guided walk and its lip-synchronised clue included. Either way the
// preferences are saved.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "resources/PrefsFormat.h"
#include "resources/ResFileWriter.h"
#include "resources/ResMgr.h"
#include "resources/TagCode.h"
#include "shell/ScriptRun.h"
#include "tests/activity/GuidedPlanner.h"
#include "tests/activity/ScenarioSupport.h"

// A namespace of its own: the unity build compiles this with the other scenario
// tests, whose helpers have names of their own.
namespace damaged_data {

using namespace scenario;

// How an item is damaged: its new bytes from its old ones, or nothing to leave it out.
using Damage = std::function<std::optional<std::vector<uint8_t>>(std::vector<uint8_t>)>;

std::optional<std::vector<uint8_t>> Removed(std::vector<uint8_t>) { return std::nullopt; }
std::optional<std::vector<uint8_t>> Zeroed(std::vector<uint8_t> bytes) {
    return std::vector<uint8_t>(bytes.size(), 0);
}
// The first sprite of an origin table, or of a lip-sync table's first cue, set to
// sprite 0 of module 1, whose file the title does not have.
std::optional<std::vector<uint8_t>> FirstOriginNamesModule1(std::vector<uint8_t> bytes) {
    le::PutU16(bytes, 0, 1000);
    return bytes;
}
std::optional<std::vector<uint8_t>> FirstCueNamesModule1(std::vector<uint8_t> bytes) {
    le::PutU32(bytes, 2 + 8, 1000);
    return bytes;
}

// Writes the module file at path again through the project's writer, with one
// item damaged; false when the file or the item cannot be read.
bool DamageItem(const std::string& path, const std::string& tag, int number, const Damage& damage) {
    CResMgr file;
    if (!file.Open(path)) return false;
    ResFileWriter writer;
    bool found = false;
    for (const ResEntry& listed : file.Entries()) {
        ResEntry* entry = file.Find(listed.tag, static_cast<int>(listed.number));
        std::vector<uint8_t> bytes(entry->size);
        entry->position = 0;
        if (!file.Read(bytes.data(), *entry, entry->size)) return false;
        const std::string itemTag = TagText(entry->tag);
        if (itemTag == tag && static_cast<int>(entry->number) == number) {
            found = true;
            auto damaged = damage(std::move(bytes));
            if (!damaged) continue;
            bytes = std::move(*damaged);
        }
        writer.Add(itemTag, static_cast<uint16_t>(entry->number), std::move(bytes));
    }
    file.Close();
    return found && writer.WriteFile(path);
}

struct DamagedItemCase {
    const char* name;
    const char* tag;
    int number;
    Damage damage;
    bool playsOn;  // the activity plays on without what the item names
};

void PrintTo(const DamagedItemCase& c, std::ostream* out) { *out << c.name; }

class DamagedItem : public ::testing::TestWithParam<DamagedItemCase> {
protected:
    void SetUp() override {
        if (!DefaultDataBuilt()) GTEST_SKIP() << "the default data is not built next to the program";
        PrepareData(dir.Path());
    }
    test::TempDir dir;
};

// Guided walk through hot spot 1: the greeting and the first clue, whose lines
// are spoken with lip sync (every first clue begins with line 833).
TEST_P(DamagedItem, IsToldOnceAsDamagedNamingTheFileAndTheItemAndNeverAsAMissingCd) {
    const DamagedItemCase& c = GetParam();
    const std::string file = dir.File("MrblKnt4.res");
    const Point spot = SpotCentre(dir.Path(), 1);
    const std::string prefs = dir.File("Zozoziv.PRF");
    ASSERT_TRUE(DamageItem(file, c.tag, c.number, c.damage));
    std::filesystem::remove(prefs);
    const std::string script = "wait 4000\nclick " + std::to_string(spot.x) + " " + std::to_string(spot.y) +
                               "\nwait 15000\n";
    const ProgramRun run = RunScript(dir.Path(), "damaged", script, 1);
    const std::string& err = run.result.err;
    EXPECT_EQ(test::Occurrences(err, "message box"), 1u) << err;
    EXPECT_EQ(test::Occurrences(err, "The file " + file + " is damaged (" + c.tag + " " + std::to_string(c.number)), 1u) << err;
    EXPECT_EQ(err.find("insert CD"), std::string::npos) << err;
    EXPECT_EQ(err.find("could not be opened"), std::string::npos) << err;
    EXPECT_EQ(test::ReadBytes(prefs).size(), kGeneralPrefsSize + TitlePrefs::kSize) << "the preferences were not saved";
    if (c.playsOn) {
        EXPECT_EQ(run.result.status, 0) << err;
        EXPECT_EQ(run.Events("mode").size(), 2u) << "guided walk was not reached";
        ASSERT_EQ(run.Events("clue").size(), 1u) << "the clue was not said";
        const std::vector<int> sounds = guidedplan::ListField(run.Events("clue")[0], "sounds");
        ASSERT_FALSE(sounds.empty());
        EXPECT_EQ(sounds.front(), 833);
    } else {
        EXPECT_EQ(run.result.status, kNeverEnteredStatus) << err;
        EXPECT_TRUE(run.Events("enter").empty()) << "the activity started";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Items, DamagedItem,
    ::testing::Values(DamagedItemCase{"ScenePaletteZeroed", "PAL", 4000, Zeroed, false},
                      DamagedItemCase{"ScenePaletteRemoved", "PAL", 4000, Removed, false},
                      DamagedItemCase{"SceneSizeZeroed", "PNT", 4001, Zeroed, false},
                      DamagedItemCase{"SceneSizeRemoved", "PNT", 4001, Removed, false},
                      DamagedItemCase{"HotSpot1Zeroed", "SPT", 4001, Zeroed, false},
                      DamagedItemCase{"HotSpot1Removed", "SPT", 4001, Removed, false},
                      DamagedItemCase{"HotSpotListZeroed", "SP#", 4000, Zeroed, false},
                      DamagedItemCase{"HotSpotListRemoved", "SP#", 4000, Removed, false},
                      DamagedItemCase{"OriginOfAModule1Sprite", "HT#", 4000, FirstOriginNamesModule1, true},
                      DamagedItemCase{"ClueLipSyncNamesAModule1Sprite", "CUE", 4833, FirstCueNamesModule1, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace damaged_data
