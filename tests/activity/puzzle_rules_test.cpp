// SPDX-License-Identifier: GPL-3.0-or-later
// Guided walk's rules on plain numbers: the route a direction list describes, the
// expected directions and which presses are right, the hints' choice of buttons,
// the level change, the acceptance rule with its fallbacks, the shuffle and the
// reward rotations.

#include <gtest/gtest.h>

#include <deque>

#include "activity/PuzzleRules.h"
#include "activity/PuzzleTables.h"
#include "activity/Walker.h"

namespace {

// Only the type, category and direction list are set, so every other field of the puzzle and its
// record keeps its default, and tests that need the goal set `expected` afterwards.
PuzzleState RoutePuzzle(int16_t category, std::vector<int16_t> directions) {
    PuzzleState p;
    p.active = true;
    p.record.type = kPuzzleRoute;
    p.record.category = category;
    p.directions = std::move(directions);
    return p;
}

// The presses that a route accepts, node by node, and that every other compass
// arrow and forward is wrong at each node.
std::vector<int> AcceptedPresses(const PuzzleState& puzzle, Cell start, int facing) {
    // The last node of a built route carries `Route::kNoButton` and marks the goal cell, so the
    // result holds one entry per step of the route, and -1 marks a step that no button took.
    const auto nodes = RouteFromDirections(start, facing, puzzle.directions);
    std::vector<int> accepted;
    for (const RouteNode& node : nodes) {
        if (node.button == Route::kNoButton) break;
        int right = -1;
        // Buttons 0 to 3 are the compass arrows north, east, south and west, 4 is forward, 5 is
        // turn left and 6 is turn right. At most one of the seven may be right at a node.
        for (int b = 0; b < 7; ++b) {
            if (IsRightPress(puzzle, b, facing, node.button)) {
                EXPECT_EQ(right, -1) << "two right presses at one node";
                right = b;
            }
        }
        accepted.push_back(right);
    }
    return accepted;
}

// North adds one to y and east adds one to x, so from (2,2) the route passes (2,3) and (2,4) and
// ends at (3,4). In this category the facing, west, makes no arrow wrong and forward is never
// taken.
TEST(RouteBuilding, NorthTwoEastOneExpectsNorthNorthEast) {
    const PuzzleState puzzle = RoutePuzzle(1, {803, 806});
    const auto nodes = RouteFromDirections({2, 2}, kWest, puzzle.directions);
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[0].cell, (Cell{2, 2}));
    EXPECT_EQ(nodes[1].cell, (Cell{2, 3}));
    EXPECT_EQ(nodes[2].cell, (Cell{2, 4}));
    EXPECT_EQ(nodes[3].cell, (Cell{3, 4}));
    EXPECT_EQ(nodes[3].button, Route::kNoButton);
    EXPECT_EQ(AcceptedPresses(puzzle, {2, 2}, kWest), (std::vector<int>{0, 0, 1}));
}

// West takes one from x, so two forwards go from (4,6) to (2,6). A turn is a node of its own in
// the same cell. After turning right the walker faces north, so the next forward reaches (2,7).
// The two sounds give no node.
TEST(RouteBuilding, ForwardFollowsTheFacingThatTurnsChangeAndOtherSoundsAddNothing) {
    // forward 2, turn right, (a lead-in sound), forward 1, turn left (second sound)
    const auto nodes = RouteFromDirections({4, 6}, kWest, std::vector<int16_t>{819, 822, 830, 818, 832});
    // Each expected node pairs a cell with the button to press there, and the last has none.
    const std::vector<RouteNode> expected = {
        {{4, 6}, 4}, {{3, 6}, 4}, {{2, 6}, 6}, {{2, 6}, 4}, {{2, 7}, 5}, {{2, 7}, Route::kNoButton},
    };
    ASSERT_EQ(nodes.size(), expected.size());
    for (size_t k = 0; k < nodes.size(); ++k) {
        EXPECT_EQ(nodes[k].cell, expected[k].cell) << k;
        EXPECT_EQ(nodes[k].button, expected[k].button) << k;
    }
}

// Five steps give six nodes. Each step's node names the arrow it needs, so nodes 0 to 2 want south
// and take y from 5 to 2, and nodes 3 and 4 want west and take x from 5 to 3.
TEST(RouteBuilding, SouthAndWestStepsCountTheirCells) {
    const auto nodes = RouteFromDirections({5, 5}, kNorth, std::vector<int16_t>{812, 815});  // south 3, west 2
    ASSERT_EQ(nodes.size(), 6u);
    EXPECT_EQ(nodes[3].cell, (Cell{5, 2}));
    EXPECT_EQ(nodes[2].button, kSouth);
    EXPECT_EQ(nodes[3].button, kWest);
    EXPECT_EQ(nodes[5].cell, (Cell{3, 2}));
}

// One press to judge: the walker's facing, the button pressed, and whether it should be right.
struct PressCase {
    int facing;
    int button;
    bool right;
};

class GoToNorthEast : public ::testing::TestWithParam<PressCase> {};

// With no route step at the node, the goal's directions decide. The x slot comes first, so (3,3)
// to (5,6) expects east and north.
TEST_P(GoToNorthEast, AcceptsTheArrowsTowardTheGoalAndForwardWhenFacingThatWay) {
    PuzzleState puzzle;
    puzzle.active = true;
    puzzle.expected = ExpectedDirections({3, 3}, {5, 6});
    ASSERT_EQ(puzzle.expected, (std::array<int16_t, 2>{kEast, kNorth}));
    const PressCase& c = GetParam();
    EXPECT_EQ(IsRightPress(puzzle, c.button, c.facing, Route::kNoButton), c.right);
}

// Forward is right only when facing north or east. A turn is right when it brings the facing round
// toward the goal: left from south gives east, and right from west gives north.
INSTANTIATE_TEST_SUITE_P(Presses, GoToNorthEast,
                         ::testing::Values(PressCase{kNorth, 0, true}, PressCase{kNorth, 1, true},
                                           PressCase{kNorth, 2, false}, PressCase{kNorth, 3, false},
                                           PressCase{kNorth, 4, true}, PressCase{kEast, 4, true},
                                           PressCase{kSouth, 4, false}, PressCase{kWest, 4, false},
                                           PressCase{kSouth, 5, true}, PressCase{kWest, 6, true}));

// A slot holds `kNoExpected` when the two coordinates agree, and the goal cell itself expects
// nothing at all.
TEST(ExpectedDirections, AMatchingCoordinateExpectsNothingThatWay) {
    EXPECT_EQ(ExpectedDirections({3, 3}, {3, 1}), (std::array<int16_t, 2>{kNoExpected, kSouth}));
    EXPECT_EQ(ExpectedDirections({3, 3}, {0, 3}), (std::array<int16_t, 2>{kWest, kNoExpected}));
    EXPECT_EQ(ExpectedDirections({3, 3}, {3, 3}), (std::array<int16_t, 2>{kNoExpected, kNoExpected}));
}

// In category 3 either turn is right at a step, but forward counts only when the facing already
// matches the step, and the step's arrow is right too.
TEST(RoutePresses, CategoryThreeTakesTurnsFreelyAndForwardAsTheFacing) {
    const PuzzleState puzzle = RoutePuzzle(3, {807});  // east 2
    EXPECT_TRUE(IsRightPress(puzzle, 5, kNorth, kEast));
    EXPECT_TRUE(IsRightPress(puzzle, 6, kNorth, kEast));
    EXPECT_FALSE(IsRightPress(puzzle, 4, kNorth, kEast));
    EXPECT_TRUE(IsRightPress(puzzle, 4, kEast, kEast));
    EXPECT_TRUE(IsRightPress(puzzle, 1, kNorth, kEast));
    // Below category 3 a turn is right only where the route turns.
    const PuzzleState lower = RoutePuzzle(2, {807});
    // The same step in category 2 rejects a turn and also rejects forward while facing east.
    EXPECT_FALSE(IsRightPress(lower, 6, kNorth, kEast));
    EXPECT_FALSE(IsRightPress(lower, 4, kEast, kEast));
}

// At the end node no step is left, so the arrow toward the goal, north from (2,2) to (2,3), is
// right and south is not.
TEST(RoutePresses, AtTheRoutesEndTheGoalDecides) {
    PuzzleState puzzle = RoutePuzzle(1, {802});
    puzzle.expected = ExpectedDirections({2, 2}, {2, 3});
    EXPECT_TRUE(IsRightPress(puzzle, 0, kWest, Route::kNoButton));
    EXPECT_FALSE(IsRightPress(puzzle, 2, kWest, Route::kNoButton));
}

// ---- Hints ----

using Looks = std::array<Look, 7>;
// One letter per look keeps each case's seven-button array on one line. Indices follow the button
// order used above.
constexpr Look U = Look::kUnchanged, E = Look::kEnabled, D = Look::kDisabled;

struct HintCase {
    const char* name;
    HintFacts facts;
    Looks looks;
};

// By default there is no cursor button and nothing is blocked. The blocked flags are indexed by
// compass direction, so flag 0 is north and flag 1 is east.
HintFacts Facts(int16_t set, int16_t layout, int16_t category, int facing, std::array<int16_t, 2> expected,
                int16_t cursor = Route::kNoButton, std::array<bool, 4> blocked = {}) {
    HintFacts f;
    f.set = set;
    f.layout = layout;
    f.category = category;
    f.facing = facing;
    f.expected = expected;
    f.cursorButton = cursor;
    f.blocked = blocked;
    return f;
}

class Hints : public ::testing::TestWithParam<HintCase> {};

// Each case compares all seven looks at once.
TEST_P(Hints, LeaveEnabledOnlyWhatCanBeRight) { EXPECT_EQ(HintLooks(GetParam().facts), GetParam().looks); }

// Expected pairs put the x direction first. Due north has nothing expected on the x axis.
const std::array<int16_t, 2> kNorthEast{kEast, kNorth};
const std::array<int16_t, 2> kDueNorth{kNoExpected, kNorth};

// The compass layout 2 touches only the arrows and the turning layout 3 only buttons 4 to 6. Set B
// follows the cursor button, and set A follows the expected directions and the blockers. When the
// lone expected arrow is blocked, or a category 3 walker faces away from the step, every button
// stays unchanged rather than all being disabled.
INSTANTIATE_TEST_SUITE_P(
    Cases, Hints,
    ::testing::Values(
        HintCase{"CompassSetAKeepsTheExpectedArrows", Facts(0, 2, 1, kNorth, kNorthEast), {E, E, D, D, U, U, U}},
        HintCase{"CompassSetASkipsABlockedArrow",
                 Facts(0, 2, 1, kNorth, kNorthEast, Route::kNoButton, {true, false, false, false}),
                 {D, E, D, D, U, U, U}},
        HintCase{"CompassNeverDisablesEveryArrow",
                 Facts(0, 2, 1, kNorth, kDueNorth, Route::kNoButton, {true, false, false, false}),
                 {U, U, U, U, U, U, U}},
        HintCase{"CompassSetBKeepsTheRoutesStep", Facts(1, 2, 2, kNorth, kNorthEast, kSouth), {D, D, E, D, U, U, U}},
        HintCase{"TurningSetACategoryOneFacingTheGoal", Facts(0, 3, 1, kNorth, kDueNorth), {U, U, U, U, E, D, D}},
        HintCase{"TurningSetACategoryOneFacingAway", Facts(0, 3, 1, kSouth, kDueNorth), {U, U, U, U, D, E, E}},
        HintCase{"TurningSetABlockerAheadNeedsTheTurns",
                 Facts(0, 3, 1, kNorth, kDueNorth, Route::kNoButton, {true, false, false, false}),
                 {U, U, U, U, D, E, E}},
        HintCase{"TurningSetAHigherKeepsTheTurnToTheGoal", Facts(0, 3, 2, kNorth, kNorthEast), {U, U, U, U, E, D, E}},
        HintCase{"TurningSetAHigherLeftTurn", Facts(0, 3, 2, kEast, kNorthEast), {U, U, U, U, E, E, D}},
        HintCase{"TurningSetAHigherTurnBlocked",
                 Facts(0, 3, 2, kNorth, kNorthEast, Route::kNoButton, {false, true, false, false}),
                 {U, U, U, U, E, D, D}},
        HintCase{"TurningSetBKeepsTheRoutesButton", Facts(1, 3, 1, kNorth, {}, kButtonTurnRight), {U, U, U, U, D, D, E}},
        HintCase{"TurningSetBCategoryThreeFacingTheStep", Facts(1, 3, 3, kEast, {}, kEast), {U, U, U, U, E, D, D}},
        HintCase{"TurningSetBCategoryThreeFacingElsewhere", Facts(1, 3, 3, kNorth, {}, kEast), {U, U, U, U, U, U, U}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Levels ----

TEST(LevelChange, TwoCleanPuzzlesLiftLevelOneAndAMistakeOnlyLowersTheStreak) {
    // `ChangeLevel` returns true only when the level moves. The streak counts clean puzzles upward
    // and puzzles with mistakes downward, and goes back to 0 when the level changes.
    int16_t level = 1, streak = 0;
    EXPECT_FALSE(ChangeLevel(level, streak, true));
    EXPECT_TRUE(ChangeLevel(level, streak, true));
    EXPECT_EQ(level, 2);
    EXPECT_EQ(streak, 0);

    level = 1, streak = 0;
    EXPECT_FALSE(ChangeLevel(level, streak, false));
    EXPECT_EQ(level, 1);
    EXPECT_EQ(streak, -1);
    // Two more mistakes leave the streak at -2, not -3, and the level stays 1.
    ChangeLevel(level, streak, false);
    ChangeLevel(level, streak, false);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(streak, -2);  // level 1 does not fall
}

// After the rise to level 3, five more clean puzzles stop the streak at 3 with the level
// unchanged. At level 2, two puzzles with mistakes bring it back to 1.
TEST(LevelChange, LevelTwoNeedsThreeCleanAndFallsAfterTwoWithErrors) {
    int16_t level = 2, streak = 0;
    ChangeLevel(level, streak, true);
    ChangeLevel(level, streak, true);
    EXPECT_EQ(level, 2);
    EXPECT_TRUE(ChangeLevel(level, streak, true));
    EXPECT_EQ(level, 3);
    for (int k = 0; k < 5; ++k) ChangeLevel(level, streak, true);
    EXPECT_EQ(level, 3);
    EXPECT_EQ(streak, 3);

    level = 2, streak = 0;
    ChangeLevel(level, streak, false);
    EXPECT_TRUE(ChangeLevel(level, streak, false));
    EXPECT_EQ(level, 1);
    EXPECT_EQ(streak, 0);
}

// ---- The choice of the next puzzle ----

WalkRecord Record(int16_t puzzle, int16_t goal, int16_t layout, int16_t category) {
    // The goal value, layout and category are all the acceptance rule reads here, and the puzzle
    // number identifies the record.
    WalkRecord r;
    r.puzzle = puzzle;
    r.goalValue = goal;
    r.layout = layout;
    r.category = category;
    return r;
}

struct AcceptCase {
    const char* name;
    WalkRecord record;
    ChoiceContext context;
    bool acceptable;
};

// The default recent goals are four copies of -100, a value no test record uses as a goal.
ChoiceContext Context(int16_t set, int16_t level, bool clean, int16_t previousLayout,
                      std::array<int16_t, 4> recent = {-100, -100, -100, -100}) {
    return {set, level, clean, previousLayout, recent};
}

class Acceptance : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(Acceptance, FollowsTheRule) {
    EXPECT_EQ(Acceptable(GetParam().record, GetParam().context), GetParam().acceptable);
}

// Set A's level 1 wants category 1. A clean previous puzzle forbids its layout again, but a puzzle
// with mistakes does not. Any of the four recent slots, the last included, rules its goal out. Set
// B's level 3 takes categories 2 and 3, while set A's level 3 takes neither 1 nor 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, Acceptance,
    ::testing::Values(
        AcceptCase{"RightCategoryOtherLayout", Record(1, 3, 2, 1), Context(0, 1, true, 3), true},
        AcceptCase{"WrongCategory", Record(1, 3, 2, 2), Context(0, 1, true, 3), false},
        AcceptCase{"CleanPreviousSameLayout", Record(1, 3, 2, 1), Context(0, 1, true, 2), false},
        AcceptCase{"PreviousWithErrorsSameLayout", Record(1, 3, 2, 1), Context(0, 1, false, 2), true},
        AcceptCase{"RecentGoal", Record(1, 3, 2, 1), Context(0, 1, false, 2, {5, 3, -100, -100}), false},
        AcceptCase{"OldestRecentGoal", Record(1, 620, 2, 1), Context(0, 1, false, 2, {5, 3, 1, 620}), false},
        AcceptCase{"SetBLevelThreeTakesCategoryTwo", Record(1, 3, 2, 2), Context(1, 3, true, 3), true},
        AcceptCase{"SetBLevelThreeTakesCategoryThree", Record(1, 3, 2, 3), Context(1, 3, true, 3), true},
        AcceptCase{"SetBLevelThreeNotCategoryOne", Record(1, 3, 2, 1), Context(1, 3, true, 3), false},
        AcceptCase{"SetALevelThreeNotCategoryTwo", Record(1, 3, 2, 2), Context(0, 3, true, 3), false}),
    [](const auto& info) { return std::string(info.param.name); });

// Record 1 has the wrong category and record 2 repeats the previous clean layout 3. So the search,
// which starts after the given index, goes from 0 to 3, and from 3 it wraps to 0. An index of -1
// starts at the beginning.
TEST(NextPuzzle, TakesTheNextAcceptableRecordWrappingAround) {
    const std::vector<WalkRecord> records = {Record(1, 1, 2, 1), Record(2, 2, 3, 2), Record(3, 3, 3, 1),
                                             Record(4, 4, 2, 1)};
    const ChoiceContext context = Context(0, 1, true, 3);
    EXPECT_EQ(ChooseNext(records, -1, context).index, 0);
    const NextPuzzle next = ChooseNext(records, 0, context);
    EXPECT_EQ(next.index, 3);
    EXPECT_EQ(next.choice, Choice::kAcceptable);
    EXPECT_EQ(ChooseNext(records, 3, context).index, 0);
}

TEST(NextPuzzle, APassWithoutAnAcceptableRecordFallsBackInSteps) {
    const std::vector<WalkRecord> records = {Record(1, 1, 2, 1), Record(2, 2, 3, 1)};
    // Every goal recent: the rule without the recent goals.
    NextPuzzle next = ChooseNext(records, 1, Context(0, 1, true, 3, {1, 2, -100, -100}));
    // With both goals recent, the rule is retried without them. Record 1 keeps layout 3, which the
    // clean previous puzzle forbids, so the wrap lands on record 0.
    EXPECT_EQ(next.index, 0);
    EXPECT_EQ(next.choice, Choice::kIgnoringRecentGoals);
    // Only the same layout is left: the next record of the category.
    next = ChooseNext(std::span(records).first(1), 0, Context(0, 1, true, 2, {1, -100, -100, -100}));
    // The only record has the forbidden layout and a recent goal, so only its category is checked.
    // The search wraps back onto the current record itself.
    EXPECT_EQ(next.index, 0);
    EXPECT_EQ(next.choice, Choice::kCategoryOnly);
    // No record of the level: the next record.
    next = ChooseNext(records, 0, Context(0, 3, false, 3));
    // Level 3 of set A has no category-1 record, so the next record after index 0 is taken
    // whatever it holds.
    EXPECT_EQ(next.index, 1);
    EXPECT_EQ(next.choice, Choice::kAnyRecord);
    // An empty list gives `kNone`.
    EXPECT_EQ(ChooseNext({}, -1, Context(0, 1, true, 3)).choice, Choice::kNone);
}

// ---- Tables: shuffle, places, rewards ----

// Answers the scripted numbers in turn (each below the n asked for).
RandomSource Script(std::deque<int> numbers) {
    // The deque is captured by value and changed on each call, so every call of the source takes
    // the next scripted number.
    return [numbers = std::move(numbers)](int n) mutable {
        const int v = numbers.front();
        numbers.pop_front();
        EXPECT_LT(v, n);
        return v;
    };
}

IntTable Table(std::vector<int16_t> values) { return IntTable(std::move(values)); }

// Puzzle numbers, in the order the records now stand.
std::vector<int16_t> Puzzles(std::span<const WalkRecord> records) {
    std::vector<int16_t> out;
    for (const WalkRecord& r : records) out.push_back(r.puzzle);
    return out;
}

TEST(Shuffle, EachPlaceFromTheEndTakesARemainingRecord) {
    // Only the puzzle numbers differ, so they show where each record ended up.
    std::vector<WalkRecord> records = {Record(1, 0, 2, 1), Record(2, 0, 2, 1), Record(3, 0, 2, 1),
                                       Record(4, 0, 2, 1)};
    // i = 3 takes remaining[1] = 2; i = 2 remaining[0] = 1; i = 1 remaining[1] = 4; i = 0 the 3.
    ShuffleRecords(records, Script({1, 0, 1, 0}));
    EXPECT_EQ(Puzzles(records), (std::vector<int16_t>{3, 4, 1, 2}));
}

// A record is thirteen values. Puzzle first and goal value third, and the rest give goal x 1,
// start y 2, layout 2 and category 1.
std::vector<int16_t> RecordValues(int16_t puzzle, int16_t goal) {
    return {puzzle, 0, goal, 1, 1, 2, 2, 0, 0, 0, 2, 0, 1};
}

TEST(Tables, ReadRecordsValueByValueAndShuffleBothSets) {
    std::vector<int16_t> a = RecordValues(7, 3);
    const std::vector<int16_t> a2 = RecordValues(8, 4);
    a.insert(a.end(), a2.begin(), a2.end());
    a.push_back(99);  // a partial record is not a record
    // The tables take seven inputs in a fixed order: set A, set B, two place tables, two reward
    // tables, and one more, left empty here.
    PuzzleTables tables(Table(a), Table(RecordValues(9, 5)), {}, {}, {}, {}, {});
    ASSERT_EQ(tables.Set(0).size(), 2u);
    const WalkRecord r = tables.Set(0)[1];
    EXPECT_EQ(r.puzzle, 8);
    EXPECT_EQ(r.goalValue, 4);
    EXPECT_EQ(r.goalX, 1);
    EXPECT_EQ(r.startY, 2);
    EXPECT_EQ(r.layout, 2);
    EXPECT_EQ(r.category, 1);
    // The two records of set A use two draws and set B's single record uses one. With draws 0 and
    // 0, 7 goes to the last place first, which leaves 8 in front.
    tables.Prepare(Script({0, 0, 0}));
    EXPECT_EQ(Puzzles(tables.Set(0)), (std::vector<int16_t>{8, 7}));
    EXPECT_EQ(Puzzles(tables.Set(1)), (std::vector<int16_t>{9}));
}

TEST(Tables, PlacesUseTheirRecordRulesAndStopAtTheEndMark) {
    // Three records of places: (p - 88) mod 3 for blockers, p mod 3 for decoys.
    const IntTable places = Table({1, 1, -100, -100, 5, 5,  //
                                   2, 2, 3, 3, 4, 4,        //
                                   6, 6, 7, 7, -100, 0});
    // Records are six values, three cells. A -100 ends a record's cells, so record 0 gives only
    // (1,1), and record 2 stops before its third pair.
    PuzzleTables tables({}, {}, places, places, {}, {}, {});
    EXPECT_EQ(tables.BlockerPlaces(89), (std::vector<Cell>{{2, 2}, {3, 3}, {4, 4}}));
    EXPECT_EQ(tables.BlockerPlaces(0), (std::vector<Cell>{{6, 6}, {7, 7}}));  // (0 - 88) mod 3 = 2
    EXPECT_EQ(tables.BlockerPlaces(1), (std::vector<Cell>{{1, 1}}));          // (1 - 88) mod 3 = 0
    EXPECT_EQ(tables.DecoyPlaces(3), (std::vector<Cell>{{1, 1}}));
    // A default-built table set has no places, so any puzzle gets an empty list.
    PuzzleTables empty;
    EXPECT_TRUE(empty.BlockerPlaces(5).empty());
}

TEST(Tables, RewardRotationsStartAtRandomAndTakeTurns) {
    // Index 0: two rewards; index 1: one; index 2: none.
    const IntTable a = Table({0, 2, 11, 12, 0, 1, 21, 0, 0, 0, 0, 0});
    const IntTable b = Table({0, 2, 31, 32, 0, 1, 41, 0, 0, 0, 0, 0});
    PuzzleTables tables({}, {}, {}, {}, a, b, {});
    // Draws in order: 797 r0, 798 r0, 797 r1, 798 r1.
    tables.Prepare(Script({1, 0, 0, 0}));
    EXPECT_EQ(tables.Rotations(0)[0].cursor, 1);
    EXPECT_EQ(tables.Rotations(1)[0].cursor, 0);
    // From cursor 1 the picks run 11, 12, 11, and from cursor 0 table b gives 32 first. So each
    // pick gives the reward after the cursor, wrapping within the count.
    EXPECT_EQ(tables.PickReward(0, 0, 0), 11);
    EXPECT_EQ(tables.PickReward(0, 0, 0), 12);
    EXPECT_EQ(tables.PickReward(0, 0, 0), 11);
    EXPECT_EQ(tables.PickReward(1, 0, 0), 32);
    // A one-reward rotation gives the same reward every time.
    EXPECT_EQ(tables.PickReward(0, 0, 1), 21);
    EXPECT_EQ(tables.PickReward(0, 0, 1), 21);
    EXPECT_EQ(tables.PickReward(0, 0, 2), PuzzleTables::kNoReward);   // count 0
    EXPECT_EQ(tables.PickReward(0, 1, 975), PuzzleTables::kNoReward);  // index 13 beyond the table
    EXPECT_EQ(tables.PickReward(0, 1, 500), PuzzleTables::kNoReward);  // no such object
}

}  // namespace
