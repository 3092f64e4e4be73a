// restool check's list of required items as the data's own tables extend it.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "base/ByteOrder.h"
#include "sprites/core/AnimInstr.h"
#include "tests/tools/IntTableItem.h"
#include "tools/restool/RequiredItems.h"

namespace {

using Tables = std::map<int, std::vector<uint8_t>>;
using Reads = std::map<std::pair<std::string, int>, int>;

// A reader of 'IN#' tables by absolute number that counts every read of any item.
restool::ItemReader TableReader(const Tables& tables, Reads& reads) {
    return [&tables, &reads](const std::string& tag, int number) -> std::optional<std::span<const uint8_t>> {
        ++reads[{tag, number}];
        auto found = tables.find(number);
        if (tag != "IN#" || found == tables.end()) return std::nullopt;
        return found->second;
    };
}

// Many records naming the same table: the table is read and followed once, and
// what it names is listed once with the first reason. (Reading it again for every
// record made a damaged table of n records cost n times its own length.)
TEST(RequiredItemsTest, ATableNamedByEveryRecordIsReadOnce) {
    std::vector<int16_t> puzzles;  // records of 13 values, the first the puzzle number
    std::vector<int16_t> rewards;  // records of 4: ?, count, reward, reward
    for (int i = 0; i < 300; ++i) {
        puzzles.push_back(5);
        puzzles.insert(puzzles.end(), 12, 0);
        rewards.insert(rewards.end(), {0, 2, 7, 7});
    }
    const Tables tables{
        {4790, IntTableItem(puzzles)},
        {4805, IntTableItem({33, 34})},
        {4797, IntTableItem(rewards)},
        {4507, IntTableItem({60})}};
    Reads reads;
    const restool::ItemReader read = TableReader(tables, reads);
    const restool::RequiredItemList items = restool::RequiredItems(read);
    for (const auto& [item, count] : reads) EXPECT_EQ(count, 1) << item.first << " " << item.second;
    auto reasons = [&](const std::string& tag, int number) {
        std::vector<std::string> why;
        for (const restool::RequiredItem& item : items) {
            if (item.tag == tag && item.number == number) why.emplace_back(item.why);
        }
        return why;
    };
    using Reasons = std::vector<std::string>;
    EXPECT_EQ(reasons("IN#", 4805), Reasons{"the direction list of puzzle 5"});
    EXPECT_EQ(reasons("SND", 4033), Reasons{"puzzle 5's clue"});
    EXPECT_EQ(reasons("SND", 4034), Reasons{"puzzle 5's clue"});
    EXPECT_EQ(reasons("IN#", 4507), Reasons{"reward 7"});
    EXPECT_EQ(reasons("ANI", 4060), Reasons{"reward 7's scene"});
}

// A puzzle or reward number that puts its table outside 0..999 names another
// module's item (here module 0's table 500) or none: it is not read, and nothing it
// lists is required of module 4.
TEST(RequiredItemsTest, TablesOutsideTheModuleAreNotFollowed) {
    std::vector<int16_t> puzzles{-4300};  // table 800 - 4300 = -3500, read as item 4000 - 3500
    puzzles.insert(puzzles.end(), 12, 0);
    const Tables tables{
        {4790, IntTableItem(puzzles)},
        {4797, IntTableItem({0, 1, -4000, 0})},  // reward table 500 - 4000 = -3500 likewise
        {500, IntTableItem({60})}};
    Reads reads;
    const restool::ItemReader read = TableReader(tables, reads);
    const restool::RequiredItemList items = restool::RequiredItems(read);
    EXPECT_EQ(reads.count({"IN#", 500}), 0u);
    for (const restool::RequiredItem& item : items) {
        EXPECT_EQ(item.why.find("-4"), std::string_view::npos) << item.tag << " " << item.number << ": " << item.why;
    }
}

// What a script shows and plays and what a lip-sync table's mouth shapes are, each
// with the script or table that names it, also where the reasons take turns; an
// item found already keeps its first reason, and "no sprite" (2) and other
// modules' numbers name nothing.
TEST(RequiredItemsTest, ScriptsAndLipSyncTablesNameTheirItems) {
    std::vector<uint8_t> script;  // ANI 801, a clue's character script
    for (auto [opcode, operand] : {std::pair{AI_SET_SPRITE, 5}, {AI_PLAY_SOUND, 7}, {AI_SET_SPRITE, 9},
                                   {AI_PLAY_SOUND, -8}, {AI_SET_SPRITE, 2}, {AI_SET_SPRITE, 1500}}) {
        le::AppendS16(script, opcode);
        le::AppendU32(script, static_cast<uint32_t>(operand));
    }
    std::vector<uint8_t> cues;  // CUE 830, the lip-sync of a line character B says
    le::AppendS16(cues, 2);
    for (uint32_t sprite : {13u, 9u}) {
        le::AppendU32(cues, 100);  // ms
        le::AppendU32(cues, 0);
        le::AppendU32(cues, sprite);
    }
    const std::map<std::pair<std::string, int>, std::vector<uint8_t>> items{{{"ANI", 4801}, script},
                                                                           {{"CUE", 4830}, cues}};
    restool::ItemReader read = [&](const std::string& tag, int number) -> std::optional<std::span<const uint8_t>> {
        auto found = items.find({tag, number});
        if (found == items.end()) return std::nullopt;
        return found->second;
    };
    const restool::RequiredItemList list = restool::RequiredItems(read);
    auto reason = [&](const std::string& tag, int number) -> std::string {
        for (const restool::RequiredItem& item : list) {
            if (item.tag == tag && item.number == number) return std::string(item.why);
        }
        return "(not required)";
    };
    for (auto [tag, number, why] : {std::tuple{"SPR", 4005, "shown by ANI 801"}, {"SND", 4007, "played by ANI 801"},
                                    {"SPR", 4009, "shown by ANI 801"}, {"SND", 4008, "played by ANI 801"},
                                    {"SPR", 4013, "a mouth shape named by CUE 830"},
                                    {"SPR", 4002, "(not required)"}, {"SPR", 5500, "(not required)"}}) {
        EXPECT_EQ(reason(tag, number), why) << tag << " " << number;
    }
}

}  // namespace
