// restool check's list of required items as the data's own tables extend it.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

#include "platform/ByteOrder.h"
#include "tests/tools/IntTableItem.h"
#include "tools/restool/RequiredItems.h"

namespace {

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
    const std::map<int, std::vector<uint8_t>> tables{
        {4790, IntTableItem(puzzles)},
        {4805, IntTableItem({33, 34})},
        {4797, IntTableItem(rewards)},
        {4507, IntTableItem({60})}};
    std::map<std::pair<std::string, int>, int> reads;
    restool::ItemReader read = [&](const std::string& tag, int number) -> std::optional<std::vector<uint8_t>> {
        ++reads[{tag, number}];
        auto found = tables.find(number);
        if (tag != "IN#" || found == tables.end()) return std::nullopt;
        return found->second;
    };
    const std::vector<restool::RequiredItem> items = restool::RequiredItems(read);
    for (const auto& [item, count] : reads) EXPECT_EQ(count, 1) << item.first << " " << item.second;
    auto reasons = [&](const std::string& tag, int number) {
        std::vector<std::string> why;
        for (const restool::RequiredItem& item : items) {
            if (item.tag == tag && item.number == number) why.push_back(item.why);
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

}  // namespace
