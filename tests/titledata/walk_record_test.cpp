// SPDX-License-Identifier: GPL-3.0-or-later
// A puzzle record as it is stored and read back.

#include <gtest/gtest.h>

#include <vector>

#include "titledata/WalkRecord.h"

namespace {

using titledata::WalkRecord;

// Values gives the thirteen fields in declaration order, so the expected array also shows
// kLayoutTurning as 3 and kPuzzleRoute as 1.
TEST(WalkRecord, StoresItsValuesInTheirOrder) {
    WalkRecord r;
    r.puzzle = 41;
    r.goalKind = 1;
    r.goalValue = 715;
    r.goalX = 4;
    r.goalY = 6;
    r.startX = 3;
    r.startY = 5;
    r.facing = 2;
    r.decoysWanted = 1;
    r.blockersWanted = 0;
    r.layout = titledata::kLayoutTurning;
    r.type = titledata::kPuzzleRoute;
    r.category = 3;
    const std::array<int16_t, 13> expected = {41, 1, 715, 4, 6, 3, 5, 2, 1, 0, 3, 1, 3};
    EXPECT_EQ(r.Values(), expected);
    // FromValues reverses Values exactly.
    EXPECT_EQ(WalkRecord::FromValues(r.Values()), r);
}

TEST(WalkRecord, ValuesMissingAtTheEndReadAsZero) {
    // Five values fill the first five fields in order; every later field reads as zero, and an
    // empty list equals thirteen zeros.
    const std::vector<int16_t> cut = {7, 0, 3, 1, 2};
    const WalkRecord r = WalkRecord::FromValues(cut);
    EXPECT_EQ(r.puzzle, 7);
    EXPECT_EQ(r.goalValue, 3);
    EXPECT_EQ(r.goalY, 2);
    EXPECT_EQ(r.startX, 0);
    EXPECT_EQ(r.layout, 0);
    EXPECT_EQ(r.category, 0);
    EXPECT_EQ(WalkRecord::FromValues({}), WalkRecord::FromValues(std::vector<int16_t>(13, 0)));
}

}  // namespace
