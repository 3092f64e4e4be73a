// SPDX-License-Identifier: GPL-3.0-or-later
// The list of required items (restool check's, and the title's data check's) as
// the data's own tables, scripts, lip-sync tables, origins and hot spot list
// extend it.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "base/ByteOrder.h"
#include "sprites/core/AnimInstr.h"
#include "tests/tools/IntTableItem.h"
#include "activity/RequiredItems.h"

namespace {

using Tables = std::map<int, std::vector<uint8_t>>;
using Reads = std::map<std::pair<std::string, int>, int>;
using Items = std::map<std::pair<std::string, int>, std::vector<uint8_t>>;

// A reader of any items by tag and absolute number.
titledata::ItemReader ItemsReader(const Items& items) {
    return [&items](const std::string& tag, int number) -> std::optional<std::span<const uint8_t>> {
        auto found = items.find({tag, number});
        if (found == items.end()) return std::nullopt;
        return found->second;
    };
}

// A reader of 'IN#' tables by absolute number that counts every read of any item.
titledata::ItemReader TableReader(const Tables& tables, Reads& reads) {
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
    const titledata::ItemReader read = TableReader(tables, reads);
    const titledata::RequiredItemList items = titledata::RequiredItems(read);
    for (const auto& [item, count] : reads) EXPECT_EQ(count, 1) << item.first << " " << item.second;
    auto reasons = [&](const std::string& tag, int number) {
        std::vector<std::string> why;
        for (const titledata::RequiredItem& item : items) {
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
    const titledata::ItemReader read = TableReader(tables, reads);
    const titledata::RequiredItemList items = titledata::RequiredItems(read);
    EXPECT_EQ(reads.count({"IN#", 500}), 0u);
    for (const titledata::RequiredItem& item : items) {
        EXPECT_EQ(item.why.find("-4"), std::string_view::npos) << item.tag << " " << item.number << ": " << item.why;
    }
}

// What a script shows and plays and what a lip-sync table's mouth shapes are, each
// with the script or table that names it, also where the reasons take turns; an
// item found already keeps its first reason, "no sprite" (2) names nothing, and
// another module's number names that module's item.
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
    const Items items{{{"ANI", 4801}, script}, {{"CUE", 4830}, cues}};
    const titledata::ItemReader read = ItemsReader(items);
    const titledata::RequiredItemList list = titledata::RequiredItems(read);
    auto reason = [&](const std::string& tag, int number) -> std::string {
        for (const titledata::RequiredItem& item : list) {
            if (item.tag == tag && item.number == number) return std::string(item.why);
        }
        return "(not required)";
    };
    for (auto [tag, number, why] : {std::tuple{"SPR", 4005, "shown by ANI 801"}, {"SND", 4007, "played by ANI 801"},
                                    {"SPR", 4009, "shown by ANI 801"}, {"SND", 4008, "played by ANI 801"},
                                    {"SPR", 4013, "a mouth shape named by CUE 830"},
                                    {"SPR", 4002, "(not required)"}, {"SPR", 1500, "shown by ANI 801"}}) {
        EXPECT_EQ(reason(tag, number), why) << tag << " " << number;
    }
}

// The origin table names the sprites it places and the hot spot list its spots;
// every item named by an item of the data knows which item named it (the data
// check names the damaged item by it), and the essential items are the ones the
// activity cannot run without.
TEST(RequiredItemsTest, EachNamedItemKnowsItsNamerAndTheEssentialItemsAreMarked) {
    std::vector<uint8_t> origins;
    for (int16_t sprite : {1, 1000, 300}) {
        le::AppendS16(origins, sprite);
        le::AppendS16(origins, 0);
        le::AppendS16(origins, 0);
    }
    std::vector<uint8_t> spots;
    for (uint16_t id : {0, 4001, 9}) le::AppendU16(spots, id);  // a count word, then the spots
    std::vector<uint8_t> cues;
    le::AppendS16(cues, 1);
    for (uint32_t word : {100u, 0u, 2500u}) le::AppendU32(cues, word);
    const Items items{{{"HT#", 4000}, origins}, {{"SP#", 4000}, spots}, {{"CUE", 4840}, cues}};
    const titledata::ItemReader read = ItemsReader(items);
    const titledata::RequiredItemList list = titledata::RequiredItems(read);
    auto namer = [&](const std::string& tag, int number) -> std::string {
        for (const titledata::RequiredItem& item : list) {
            if (item.tag == tag && item.number == number)
                return item.namedByTag.empty() ? "(fixed)" : item.namedByTag + " " + std::to_string(item.namedBy);
        }
        return "(not required)";
    };
    EXPECT_EQ(namer("SPR", 1), "(fixed)");  // the shared sprite: the engine names it first
    EXPECT_EQ(namer("SPR", 1000), "HT# 4000");
    EXPECT_EQ(namer("SPR", 4300), "HT# 4000");
    EXPECT_EQ(namer("SPT", 4009), "SP# 4000");
    EXPECT_EQ(namer("SPR", 2500), "CUE 4840");
    EXPECT_EQ(namer("IN#", 4210), "(fixed)");

    std::vector<std::string> essential;
    for (const titledata::RequiredItem& item : list) {
        if (item.essential) essential.push_back(item.tag + " " + std::to_string(item.number));
    }
    EXPECT_EQ(essential, (std::vector<std::string>{"PAL 4000", "PNT 4001", "SP# 4000", "SPT 4001", "SPT 4002",
                                                    "SPT 4003", "SPT 4004"}));
}

}  // namespace
