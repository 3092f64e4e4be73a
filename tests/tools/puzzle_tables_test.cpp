// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the puzzle and reward text tables, and the 'IN#' records made from them.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tools/databuilder/PuzzleTables.h"
#include "tools/databuilder/RewardScenes.h"

namespace {

using namespace databuilder;

// Feeds ParsePuzzles tab-separated puzzle lines and checks the 13-value records, direction codes
// and blocker cells it makes, along with the direction wording and the errors for damaged lines,
// which must name the file and line. MakePuzzleTables is then checked to put each puzzle's
// blockers and decoys in the record the data tests look up, to lay out reward counts and scenes
// per goal, and to refuse a goal with no reward. ParseRewardScenes is checked for scene kinds,
// tunes and refused lines.
const std::string kRoute = "B\t41\tkite\t4,6\t3,4\tN\tcompass\troute\t2\t0,0 7,7\t5,5\tnorth 2, east 1\n";
// The columns are set, puzzle, goal, goal cell, start cell, facing, layout, type, level, blockers,
// decoys and directions; "-" leaves a column empty.
const std::string kGoTo = "A\t2\tblue\t1,1\t3,3\tE\tturns\tgoto\t1\t-\t-\t-\n";

TEST(PuzzleTables, ReadsALineIntoItsRecordPlacesAndDirections) {
    std::vector<Puzzle> puzzles = ParsePuzzles("# comment\n\n" + kRoute + kGoTo, "puzzles.tsv");
    ASSERT_EQ(puzzles.size(), 2u);
    const Puzzle& route = puzzles[0];
    EXPECT_EQ(route.set, 1);
    // Traced from kRoute: puzzle 41; goal kind 1 and value 715 for kite; goal cell 4,6; start 3,4;
    // facing N as 0; decoy and blocker flags 1, since both lists are given; layout compass as 2;
    // type route as 1; level 2.
    std::array<int16_t, 13> expected = {41, 1, 715, 4, 6, 3, 4, 0, 1, 1, 2, 1, 2};
    EXPECT_EQ(route.record.Values(), expected);
    // north 2 becomes 802 + 0*4 + (2-1) = 803, and east 1 becomes 802 + 1*4 + 0 = 806.
    EXPECT_EQ(route.directions, (std::vector<int>{803, 806}));
    EXPECT_EQ(route.blockers, (std::vector<FieldCell>{{0, 0}, {7, 7}}));
    const Puzzle& goTo = puzzles[1];
    // Facing E gives 1. No blockers or decoys give flags of 0. Layout turns gives 3, type goto
    // gives 0, and the level is 1.
    std::array<int16_t, 13> expectedGoTo = {2, 0, static_cast<int16_t>(titledata::GoalValueOf("blue")), 1, 1, 3, 3, 1, 0, 0, 3, 0, 1};
    EXPECT_EQ(goTo.record.Values(), expectedGoTo);
}

TEST(PuzzleTables, ReadsEveryKindOfDirection) {
    std::string line = "B\t50\tred\t1,1\t1,1\tW\tturns\troute\t1\t-\t-\tforward 4, turn left, south 3\n";
    // forward 4 is 817+4 = 821, turn left is 823, and south 3 is 802 + 2*4 + 2 = 812.
    EXPECT_EQ(ParsePuzzles(line, "p").at(0).directions, (std::vector<int>{821, 823, 812}));
    line = "B\t51\tred\t1,1\t1,1\tW\tturns\troute\t1\t-\t-\twest 1, turn right\n";
    // west 1 is 802 + 3*4 + 0 = 814; turn right is 822.
    EXPECT_EQ(ParsePuzzles(line, "p").at(0).directions, (std::vector<int>{814, 822}));
}

TEST(PuzzleTables, RefusesDamagedLinesNamingTheLine) {
    // Each case pairs a damaged input with a word its error must contain; the file-and-line prefix
    // is checked as well.
    const std::pair<std::string, std::string> cases[] = {
        {"A\t1\tred\t8,1\t0,0\tN\tcompass\tgoto\t1\t-\t-\t-\n", "line 1"},            // off the field
        {"A\t1\tred\t1,1\t0,0\tN\tcompass\tgoto\t4\t-\t-\t-\n", "level"},              // no such level
        {"A\t1\tgiraffe\t1,1\t0,0\tN\tcompass\tgoto\t1\t-\t-\t-\n", "giraffe"},        // unknown goal
        {"A\t1\tred\t1,1\t0,0\tN\tcompass\troute\t1\t-\t-\t-\n", "directions"},        // a route without one
        {"A\t1\tred\t1,1\t0,0\tN\tcompass\troute\t1\t-\t-\tnorth 5\n", "step count"},  // five steps
        {"A\t1\tred\t1,1\t0,0\tN\tcompass\troute\t1\t-\t-\tnorth 1, east 1, north 1, east 1\n", "three"},
        {"A\t1\tred\t1,1\t0,0\tN\tcompass\tgoto\t1\t1,2 2,2 3,2 4,2\t-\t-\n", "at most 3"},
        {"A\t1\tred\t1,1\t0,0\tN\tcompass\tgoto\t1\t-\t-\n", "12 columns"},
        {kGoTo + "\n" + kGoTo, "used twice"},
    };
    for (const auto& [text, why] : cases) {
        try {
            ParsePuzzles(text, "puzzles.tsv");
            // Reached only when no exception was thrown.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("puzzles.tsv line"), std::string::npos) << e.what();
        }
    }
}

TEST(PuzzleTables, EachPuzzleFindsItsOwnBlockerAndDecoyRecord) {
    std::vector<Puzzle> puzzles = ParsePuzzles(kRoute + kGoTo, "p");
    std::vector<RewardRotation> rewards = ParseRewardRotations("kite\t1\t2 3\nblue\t4 5\t1\n", "r");
    PuzzleTables t = MakePuzzleTables(puzzles, rewards);
    // At least 42 records, enough for puzzle 41's decoy index to stay at 41 without wrapping.
    int n = static_cast<int>(t.blockers.size() / 6);
    ASSERT_GE(n, 42);
    // The same lookup as the data test's BlockersOf: puzzle 41 lands at ((41-88)%n+n)%n, which is
    // 3 for n = 50. Unused pairs hold -100.
    size_t blockerRecord = static_cast<size_t>(((41 - 88) % n + n) % n) * 6;
    EXPECT_EQ(std::vector<int16_t>(t.blockers.begin() + blockerRecord, t.blockers.begin() + blockerRecord + 6),
              (std::vector<int16_t>{0, 0, 7, 7, -100, -100}));
    // Decoys use the plain puzzle number modulo n.
    size_t decoyRecord = static_cast<size_t>(41 % n) * 6;
    EXPECT_EQ(std::vector<int16_t>(t.decoys.begin() + decoyRecord, t.decoys.begin() + decoyRecord + 6),
              (std::vector<int16_t>{5, 5, -100, -100, -100, -100}));
    EXPECT_EQ(t.setA.size(), 13u);
    EXPECT_EQ(t.setB.size(), 13u);
    EXPECT_EQ(t.directions.at(41), (std::vector<int16_t>{803, 806}));
    // A go-to puzzle has an empty direction list.
    EXPECT_TRUE(t.directions.at(2).empty());
    // The kite (715) rewards at index 11: count then the rewards.
    EXPECT_EQ(t.rewardsA[11 * 4 + 1], 1);
    // The reward line's columns are goal, then set A's scenes, then set B's. The kite gets one
    // scene, 1, in A and two, 2 and 3, in B.
    EXPECT_EQ(t.rewardsA[11 * 4 + 2], 1);
    EXPECT_EQ(t.rewardsB[11 * 4 + 1], 2);
    EXPECT_EQ(t.rewardsB[11 * 4 + 3], 3);
}

TEST(PuzzleTables, AGoalWithoutARewardIsRefused) {
    std::vector<Puzzle> puzzles = ParsePuzzles(kRoute, "p");
    // Only the kite puzzle is parsed, but the rewards cover only blue, so the kite goal has none.
    EXPECT_THROW(MakePuzzleTables(puzzles, ParseRewardRotations("blue\t1\t1\n", "r")), std::runtime_error);
}

TEST(RewardScenes, ReadsScenesAndRefusesUnknownOnes) {
    // Tabs and spaces both separate columns, and a line starting with # is skipped.
    std::vector<RewardScene> scenes = ParseRewardScenes("# r scene tune\n1\tbunny\t704\n2 confetti 703\n", "s");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0].kind, SceneKind::kBunny);
    EXPECT_EQ(scenes[1].tune, 703);
    // An unknown scene kind, the number 9 and a number used twice are each refused.
    EXPECT_THROW(ParseRewardScenes("1\tdragons\t700\n", "s"), std::runtime_error);
    EXPECT_THROW(ParseRewardScenes("9\tbunny\t700\n", "s"), std::runtime_error);
    EXPECT_THROW(ParseRewardScenes("1\tbunny\t700\n1\tbunny\t700\n", "s"), std::runtime_error);
}

}  // namespace
