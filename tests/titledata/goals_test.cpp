// SPDX-License-Identifier: GPL-3.0-or-later
// The goals a puzzle can name and the reward index of each.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "titledata/Goals.h"

namespace {

using namespace titledata;

TEST(Goals, ObjectGoalsHaveTheirOwnRewardIndexes) {
    EXPECT_EQ(RewardIndexOf(0, 4), 4);
    EXPECT_EQ(RewardIndexOf(1, 715), 11);
    EXPECT_EQ(RewardIndexOf(1, 620), 12);
    EXPECT_EQ(RewardIndexOf(1, 955), 10);
    EXPECT_EQ(RewardIndexOf(1, 975), 13);
    EXPECT_EQ(RewardIndexOf(1, 4), -1);
}

// The rotation tables hold one record per index: two goals sharing one would share
// their rewards, and an index past the tables would have none.
TEST(Goals, EveryGoalHasARewardIndexOfItsOwnWithinTheTables) {
    std::set<int> seen;
    auto check = [&](const std::string& name) {
        const int value = GoalValueOf(name);
        ASSERT_GE(value, 0) << name;
        const int index = RewardIndexOf(GoalKindOf(value), static_cast<int16_t>(value));
        EXPECT_GE(index, 0) << name;
        EXPECT_LT(index, kRewardIndexes) << name;
        EXPECT_TRUE(seen.insert(index).second) << name << " shares reward index " << index;
    };
    for (std::string_view colour : kMarbleColourNames) check(std::string(colour));
    for (const GoalObject& goal : kGoalObjects) check(std::string(goal.name));
}

TEST(Goals, NamesReadAsTheirValues) {
    EXPECT_EQ(GoalValueOf("red"), 0);
    EXPECT_EQ(GoalValueOf("brown"), 8);
    EXPECT_EQ(GoalValueOf("kite"), 715);
    EXPECT_EQ(GoalValueOf("duck"), 975);
    EXPECT_EQ(GoalValueOf("giraffe"), -1);
    EXPECT_EQ(GoalValueOf(""), -1);
    EXPECT_EQ(GoalKindOf(8), kGoalMarble);
    EXPECT_EQ(GoalKindOf(620), kGoalObject);
}

}  // namespace
