// SPDX-License-Identifier: GPL-3.0-or-later
// Colour codes and the nearest-colour search.

#include <gtest/gtest.h>

#include <array>

#include "graphics/Colours.h"

namespace {

TEST(ColourOfCode, FixedColoursAndBlackForTheRest) {
    struct Case {
        int code;
        Rgb colour;
    };
    // Only codes 1, 2, 6, 7, 8, 9, 12, 13 and 14 have colours; 0, 3, 4, 5, 10, 11, 15 and the
    // out-of-range -1 all give black.
    for (Case c : {Case{0, {0, 0, 0}}, Case{1, {255, 255, 0}}, Case{2, {255, 0, 0}}, Case{3, {0, 0, 0}},
                   Case{4, {0, 0, 0}}, Case{5, {0, 0, 0}}, Case{6, {255, 0, 255}}, Case{7, {0, 0, 255}},
                   Case{8, {0, 255, 0}}, Case{9, {0, 128, 0}}, Case{10, {0, 0, 0}}, Case{11, {0, 0, 0}},
                   Case{12, {0, 255, 255}}, Case{13, {128, 128, 128}}, Case{14, {255, 255, 255}},
                   Case{15, {0, 0, 0}}, Case{-1, {0, 0, 0}}}) {
        EXPECT_EQ(ColourOfCode(c.code), c.colour) << c.code;
    }
}

class NearestColourTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every entry not set below is black, so each search has many far candidates.
        entries.fill({0, 0, 0});
        entries[10] = {250, 10, 10};
        entries[11] = {250, 10, 10};  // same as 10: ties keep the first
        entries[12] = {0, 0, 250};
        entries[200] = {255, 255, 255};
    }
    std::array<Rgb, 256> entries;
};

TEST_F(NearestColourTest, PicksTheClosestAndTheFirstOnTies) {
    EXPECT_EQ(NearestColourIn(entries, {255, 0, 0}, 10, 245), 10);
    // Starting the range at 11 leaves 10 outside, so the equal entry 11 is chosen; the lower bound
    // is inclusive.
    EXPECT_EQ(NearestColourIn(entries, {255, 0, 0}, 11, 245), 11);
    EXPECT_EQ(NearestColourIn(entries, {0, 0, 255}, 10, 245), 12);
    // (250,250,250) is nearest to the white at 200, not to any of the black entries.
    EXPECT_EQ(NearestColourIn(entries, {250, 250, 250}, 10, 245), 200);
}

TEST_F(NearestColourTest, EmptyRangeGivesMinusOne) {
    // A range whose first index is past its last, or one that lies beyond the table, has no
    // candidates.
    EXPECT_EQ(NearestColourIn(entries, {255, 0, 0}, 12, 11), -1);
    EXPECT_EQ(NearestColourIn(entries, {255, 0, 0}, 300, 400), -1);
}

TEST_F(NearestColourTest, TheLargestPossibleDistanceDoesNotQualify) {
    std::array<Rgb, 4> black{};
    // All four entries are black and the target is white, so every candidate is at the largest
    // possible distance and none is taken. Moving entry 2 one step closer makes it qualify.
    EXPECT_EQ(NearestColourIn(black, {255, 255, 255}, 0, 3), -1);
    black[2] = {0, 0, 1};
    EXPECT_EQ(NearestColourIn(black, {255, 255, 255}, 0, 3), 2);
}

}  // namespace
