// SPDX-License-Identifier: GPL-3.0-or-later
// The puzzle tables of the title data the builder makes: both sets load whole,
// every puzzle's direction list is there, and for every set, level and layout change
// the acceptance rule has a record to take whatever four goals were played last.

#include <gtest/gtest.h>

#include <set>

#include "activity/PuzzleRules.h"
#include "activity/PuzzleTables.h"
#include "tests/activity/FieldTitle.h"

namespace {

TEST(PuzzleData, EverySetLevelAndLayoutHasMoreGoalsThanTheRecentOnes) {
    test::FieldTitle fx{std::string(TITLE_DATA_DIR)};
    const PuzzleTables tables = PuzzleTables::Load();
    for (int16_t set = 0; set < 2; ++set) {
        ASSERT_FALSE(tables.Set(set).empty()) << set;
        for (int16_t level = 1; level <= 3; ++level) {
            for (int16_t layout : {kLayoutCompass, kLayoutTurning}) {
                // After a clean puzzle in the other layout, only this layout is taken.
                const int16_t previous = layout == kLayoutCompass ? kLayoutTurning : kLayoutCompass;
                const ChoiceContext context{set, level, true, previous, {-100, -100, -100, -100}};
                std::set<int16_t> goals;
                for (const WalkRecord& r : tables.Set(set)) {
                    if (AcceptableWithAnyGoal(r, context)) goals.insert(r.goalValue);
                }
                EXPECT_GE(goals.size(), 5u) << "set " << set << " level " << level << " layout " << layout;
            }
        }
    }
}

TEST(PuzzleData, RoutesLeadToTheirGoalAndGoToPuzzlesStartAwayFromIt) {
    test::FieldTitle fx{std::string(TITLE_DATA_DIR)};
    const PuzzleTables tables = PuzzleTables::Load();
    for (int16_t set = 0; set < 2; ++set) {
        for (const WalkRecord& r : tables.Set(set)) {
            const Cell start{r.startX, r.startY};
            const Cell goal{r.goalX, r.goalY};
            EXPECT_FALSE(start == goal) << r.puzzle;
            if (r.type != kPuzzleRoute) continue;
            const auto nodes = RouteFromDirections(start, r.facing, tables.Directions(r.puzzle));
            ASSERT_GT(nodes.size(), 1u) << r.puzzle;
            EXPECT_EQ(nodes.back().cell, goal) << "puzzle " << r.puzzle;
            for (const RouteNode& node : nodes) EXPECT_TRUE(InsideField(node.cell)) << r.puzzle;
        }
    }
}

}  // namespace
