// SPDX-License-Identifier: GPL-3.0-or-later
// Guided walk's puzzles on the small test module, with a show that only records
// what it is asked to do: the layout a puzzle shows, right, wrong and refused
// presses, the hints after repeated mistakes, the route cursor, the direction
// names, solving and the level change, as the game and its trace show them.

#include <gtest/gtest.h>

#include "activity/GuidedWalk.h"
#include "activity/PuzzleKind.h"
#include "activity/WalkGame.h"
#include "activity/Walker.h"
#include "engine/Preferences.h"
#include "progress/Sqlite.h"
#include "engine/VtrEngine.h"
#include "sprites/core/VtrAnim.h"
#include "sprites/scan/ScanTarget.h"
#include "sprites/scan/SwitchScan.h"
#include "tests/activity/ActivityFixture.h"

namespace {

using acttest::ActivityRun;
using acttest::Field;

class RecordingShow final : public PuzzleShow {
public:
    explicit RecordingShow(std::vector<std::string>& log) : log_(log) {}
    void SpeakClue(const PuzzleState& p, bool resume, bool trail) override {
        log_.push_back("speak " + std::to_string(p.record.puzzle) + (resume ? " resume" : "") + (trail ? " trail" : ""));
    }
    void RepeatClue(const PuzzleState&, int16_t, bool trailRequest) override {
        log_.push_back(trailRequest ? "repeat trail" : "repeat");
    }
    void ShowClueTexts(const PuzzleState& p) override { log_.push_back("texts " + std::to_string(p.record.puzzle)); }
    void ClearClueTexts() override { log_.push_back("clear texts"); }
    void ClearTrailIfShown() override { log_.push_back("clear trail"); }
    void PreloadReward(int16_t reward) override { log_.push_back("preload " + std::to_string(reward)); }
    void PlayReward(int16_t reward) override { log_.push_back("reward " + std::to_string(reward)); }
    void Praise() override { log_.push_back("praise"); }
    void ReplyToWrongPress(int16_t) override { log_.push_back("reply"); }

private:
    std::vector<std::string>& log_;
};

// A set A record: puzzle p, goal colour (or object) at a cell, start, facing,
// layout, type, category.
std::vector<int16_t> Record(int16_t p, int16_t goal, Cell at, Cell start, int16_t facing, int16_t layout,
                            int16_t type = kPuzzleGoTo, int16_t category = 1, int16_t blockers = 0,
                            int16_t decoys = 0) {
    return {p, 0, goal, at.x, at.y, start.x, start.y, facing, decoys, blockers, layout, type, category};
}

std::vector<int16_t> Join(std::initializer_list<std::vector<int16_t>> records) {
    std::vector<int16_t> out;
    for (const auto& r : records) out.insert(out.end(), r.begin(), r.end());
    return out;
}

struct GuidedRun {
    explicit GuidedRun(std::vector<int16_t> setA, PuzzleTables::DirectionLists directions = {},
                       std::vector<int16_t> blockers = {}, std::vector<int16_t> setB = {},
                       std::vector<int16_t> decoys = {}) {
        // Every colour's rotation holds one reward, 40 + colour.
        std::vector<int16_t> rotations;
        for (int16_t c = 0; c < 14; ++c) rotations.insert(rotations.end(), {0, 1, static_cast<int16_t>(40 + c), 0});
        const PuzzleTables tables{IntTable(setA),      IntTable(setB),      IntTable(blockers),    IntTable(decoys),
                                  IntTable(rotations), IntTable(rotations), std::move(directions)};
        tables_ = tables;
        Begin();
    }
    // Guided walk over the tables, and its first puzzle.
    void Begin() {
        auto puzzles = std::make_unique<GuidedWalk>(game(), std::make_unique<RecordingShow>(log),
                                                    [tables = tables_] { return tables; });
        guided = puzzles.get();
        game().ReplaceMode(1, std::move(puzzles));
        run.Click({595, 35});  // hot spot 1: guided walk and its first puzzle
    }
    // The module left and entered again, as the adult options do, and guided walk
    // started anew.
    void Reenter() {
        run.title->LeaveModule(false);
        run.title->EnterModule(4);
        Begin();
    }
    WalkGame& game() { return run.Game(); }
    Walker& walker() { return *run.Game().GetWalker(); }
    void Press(int index) {
        for (const DirectionButton::Place& place : DirectionButton::kPlaces) {
            if (place.index == index) run.Click({place.In(kStateCompass).x + acttest::kButtonSize / 2, place.y + acttest::kButtonSize / 2});
        }
    }
    void ClickSet(int set) {
        run.Click({(set == 0 ? 96 : 177) + acttest::kButtonSize / 2, 437 + acttest::kButtonSize / 2});
    }
    std::vector<int> Enabled() {
        std::vector<int> out;
        for (int b = 0; b < 7; ++b) {
            if (game().Button(b)->IsShown() && game().Button(b)->IsEnabled()) out.push_back(b);
        }
        return out;
    }

    ActivityRun run;
    std::vector<std::string> log;
    GuidedWalk* guided = nullptr;

private:
    PuzzleTables tables_;
};

TEST(GuidedPuzzle, AGoToPuzzleLaysItsGoalAndShowsTheCompassLayout) {
    GuidedRun g(Record(1, 3, {5, 6}, {3, 3}, kNorth, kLayoutCompass));
    EXPECT_EQ(g.walker().Position(), (Cell{3, 3}));
    const Marble* goal = g.walker().field.MarbleAt({5, 6});
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->colour, 3);
    EXPECT_EQ(g.Enabled(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(g.game().Button(kButtonForward)->IsShown());
    EXPECT_EQ(g.game().Overlay()->spriteId, 4842);
    EXPECT_EQ(g.guided->RecentGoals(), (std::array<int16_t, 4>{3, -100, -100, -100}));
    const auto puzzles = g.run.Events("puzzle");
    ASSERT_EQ(puzzles.size(), 1u);
    EXPECT_EQ(Field(puzzles[0], "number"), "1");
    EXPECT_EQ(Field(puzzles[0], "goal_x"), "5");
    EXPECT_EQ(Field(puzzles[0], "level"), "1");
    EXPECT_EQ(Field(puzzles[0], "choice"), "acceptable");
    // The trail of a route before it is cleared whatever the new puzzle is.
    EXPECT_EQ(g.log, (std::vector<std::string>{"clear texts", "clear trail", "texts 1", "speak 1"}));
}

TEST(GuidedPuzzle, HintsComeAtTheSecondMistakeAndAfterARightPressAtTheNextOne) {
    GuidedRun g(Record(1, 3, {5, 6}, {3, 3}, kNorth, kLayoutCompass));
    g.Press(2);  // south: wrong
    EXPECT_EQ(g.walker().Position(), (Cell{3, 3}));
    EXPECT_EQ(g.Enabled(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(g.guided->Puzzle().attempts, 1);
    g.Press(3);  // west: wrong; the arrows that cannot be right go grey
    EXPECT_EQ(g.Enabled(), (std::vector<int>{0, 1}));
    g.Press(2);  // a disabled button does nothing
    EXPECT_EQ(g.guided->Puzzle().errors, 2);
    g.Press(0);  // north: right
    EXPECT_EQ(g.walker().Position(), (Cell{3, 4}));
    EXPECT_EQ(g.Enabled(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(g.guided->Puzzle().attempts, 0);
    g.Press(3);  // one further mistake brings the hint back
    EXPECT_EQ(g.Enabled(), (std::vector<int>{0, 1}));

    const auto presses = g.run.Events("press");
    ASSERT_EQ(presses.size(), 4u);
    EXPECT_EQ(Field(presses[0], "right"), "false");
    EXPECT_EQ(Field(presses[2], "right"), "true");
    EXPECT_EQ(Field(presses[2], "refused"), "false");
    const auto hints = g.run.Events("hint");
    ASSERT_EQ(hints.size(), 2u);
    EXPECT_NE(hints[1].find(R"("enabled":[0,1])"), std::string::npos) << hints[1];
    EXPECT_EQ(std::count(g.log.begin(), g.log.end(), "reply"), 3);
    EXPECT_EQ(std::count(g.log.begin(), g.log.end(), "repeat"), 3);
}

TEST(GuidedPuzzle, TheDirectionNameIsSpokenOnlyTheFirstTimeWithoutAMistake) {
    GuidedRun g(Record(1, 3, {3, 7}, {3, 3}, kNorth, kLayoutCompass));
    const CVtrAnim* label = g.game().Button(0)->Label();
    int shown = 0;
    bool was = false;
    acttest::TickHook() = [&] {
        const bool now = label->spriteId % 1000 == 113;
        if (now && !was) ++shown;
        was = now;
    };
    g.Press(0);
    g.Press(0);
    EXPECT_EQ(g.walker().Position(), (Cell{3, 5}));
    EXPECT_EQ(shown, 1);
    g.Press(2);  // a mistake: south is named
    g.Press(0);  // north again, after a mistake: named again
    acttest::TickHook() = nullptr;
    EXPECT_EQ(shown, 2);
}

TEST(GuidedPuzzle, TheRouteNorthTwoEastOneTakesZeroZeroOneAndSolvesWithAMistake) {
    GuidedRun g(Record(5, 2, {3, 4}, {2, 2}, kNorth, kLayoutCompass, kPuzzleRoute), {{5, {803, 806}}});
    g.Press(1);  // east first: wrong, the route goes north first
    EXPECT_EQ(g.walker().Position(), (Cell{2, 2}));
    g.Press(0);
    g.Press(0);
    EXPECT_EQ(g.walker().Position(), (Cell{2, 4}));
    EXPECT_EQ(g.walker().route.Cursor()->button, 1);
    g.Press(1);
    const auto presses = g.run.Events("press");
    ASSERT_EQ(presses.size(), 4u);
    for (size_t k = 1; k < 4; ++k) EXPECT_EQ(Field(presses[k], "right"), "true") << k;
    // Solved: the goal collected, reward 40 + colour, praise, the level rule with a
    // mistake, and the next puzzle (the only record again, whatever the rule says).
    EXPECT_NE(std::find(g.log.begin(), g.log.end(), "preload 42"), g.log.end());
    EXPECT_NE(std::find(g.log.begin(), g.log.end(), "reward 42"), g.log.end());
    EXPECT_NE(std::find(g.log.begin(), g.log.end(), "praise"), g.log.end());
    const auto levels = g.run.Events("level");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(Field(levels[0], "level"), "1");
    EXPECT_EQ(Field(levels[0], "streak"), "-1");
    const auto puzzles = g.run.Events("puzzle");
    ASSERT_EQ(puzzles.size(), 2u);
    EXPECT_EQ(Field(puzzles[1], "choice"), "ignoring-recent-goals");
    EXPECT_EQ(g.walker().Position(), (Cell{2, 2}));
    EXPECT_EQ(g.log.back(), "speak 5");
}

TEST(GuidedPuzzle, TwoCleanPuzzlesInSetALiftLevelOneToTwo) {
    GuidedRun g(Join({Record(1, 1, {3, 4}, {3, 3}, kNorth, kLayoutCompass),
                      Record(2, 2, {3, 4}, {3, 3}, kNorth, kLayoutTurning)}));
    EXPECT_EQ(g.guided->Puzzle().record.puzzle, 1);  // the compass one: the last layout counts as turning
    g.Press(0);
    EXPECT_EQ(g.guided->Puzzle().record.puzzle, 2);  // a clean puzzle changes the layout
    EXPECT_EQ(g.Enabled(), (std::vector<int>{4, 5, 6}));
    g.Press(kButtonForward);
    EXPECT_EQ(g.guided->Progress().level, 2);
    const auto levels = g.run.Events("level");
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(Field(levels[0], "streak"), "1");
    EXPECT_EQ(Field(levels[1], "level"), "2");
    EXPECT_EQ(Field(levels[1], "streak"), "0");
    // No record of category 2: the next record, and the trace says so.
    EXPECT_EQ(Field(g.run.Events("puzzle").back(), "choice"), "any-record");
}

TEST(GuidedPuzzle, ARefusedStepCountsAsAMistakeAndItsHintTurnsTheWalkerAround) {
    // A blocker straight ahead of a goal due north (puzzle 88's blocker record 0).
    GuidedRun g(Record(88, 4, {3, 6}, {3, 3}, kNorth, kLayoutTurning, kPuzzleGoTo, 1, 1), {},
                {3, 4, -100, -100, -100, -100});
    ASSERT_FALSE(g.walker().CanEnter({3, 4}));
    g.Press(kButtonForward);
    g.Press(kButtonForward);
    EXPECT_EQ(g.walker().Position(), (Cell{3, 3}));
    const auto presses = g.run.Events("press");
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(Field(presses[0], "refused"), "true");
    EXPECT_EQ(g.guided->Puzzle().errors, 2);
    EXPECT_EQ(g.Enabled(), (std::vector<int>{5, 6}));
    const std::string puzzle = g.run.Events("puzzle").front();
    EXPECT_NE(puzzle.find(R"("layout":3,"category":1,"blockers":[3,4])"), std::string::npos) << puzzle;
    g.Press(kButtonTurnRight);  // a turn keeps the hint in set A, worked out again for the new facing
    EXPECT_EQ(g.walker().Facing(), kEast);
    EXPECT_EQ(g.guided->Puzzle().hintShown, 1);
    EXPECT_EQ(g.Enabled(), (std::vector<int>{5, 6}));
}

}  // namespace

namespace {

TEST(GuidedSets, SetAClickedWhileInUseOnlyStopsSoundsAndRestartsTheIdleTimer) {
    GuidedRun g(Record(1, 3, {5, 6}, {3, 3}, kNorth, kLayoutCompass));
    const auto log = g.log;
    const size_t puzzles = g.run.Events("puzzle").size();
    VtrPlaySound(20);
    g.run.Click({96 + acttest::kButtonSize / 2, 437 + acttest::kButtonSize / 2});
    EXPECT_EQ(VtrIsPlaying(-1), 0);
    EXPECT_EQ(g.guided->Set(), 0);
    EXPECT_EQ(g.log, log);
    EXPECT_EQ(g.run.Events("puzzle").size(), puzzles);
    EXPECT_EQ(g.walker().Position(), (Cell{3, 3}));
}

}  // namespace

namespace {

TEST(GuidedSets, SetBFollowsTheRouteAndHintsItsNextStepAfterThreeMistakesAtTheStart) {
    GuidedRun g(Record(1, 3, {5, 6}, {3, 3}, kNorth, kLayoutCompass), {{60, {803, 806}}}, {},
                Record(60, 2, {3, 4}, {2, 2}, kNorth, kLayoutCompass, kPuzzleRoute));
    g.ClickSet(1);
    ASSERT_EQ(g.guided->Set(), 1);
    ASSERT_EQ(g.guided->Puzzle().record.puzzle, 60);
    EXPECT_EQ(g.walker().Position(), (Cell{2, 2}));
    g.Press(1);
    g.Press(1);
    EXPECT_EQ(g.guided->Puzzle().hintGiven, 1);
    EXPECT_EQ(g.Enabled(), (std::vector<int>{0, 1, 2, 3}));
    g.Press(3);
    EXPECT_EQ(g.Enabled(), (std::vector<int>{0}));  // only the route's next step
    g.Press(0);
    EXPECT_EQ(g.Enabled(), (std::vector<int>{0, 1, 2, 3}));
    // Further on the route, two mistakes bring the hint back.
    g.Press(2);
    EXPECT_EQ(g.Enabled(), (std::vector<int>{0, 1, 2, 3}));
    g.Press(2);
    EXPECT_EQ(g.Enabled(), (std::vector<int>{0}));
    // The scanner offers only the enabled arrows, then B, the exit and set A.
    int arrows = 0;
    for (int b = 0; b < 4; ++b) {
        const auto& targets = g.run.title->input.scanner->Targets();
        for (int i = targets.First(); i != -1; i = targets.Next(i)) {
            if (const auto* a = dynamic_cast<const CAnimScanTarget*>(targets.At(i)); a && a->anim == g.game().Button(b)->Anim()) {
                ++arrows;
                EXPECT_EQ(b, 0);
            }
        }
    }
    EXPECT_EQ(arrows, 1);
    // Back to set A: its own index and level, and a puzzle of its own.
    g.ClickSet(0);
    EXPECT_EQ(g.guided->Set(), 0);
    EXPECT_EQ(g.guided->Puzzle().record.puzzle, 1);
}

TEST(GuidedSets, SetBCategoryThreeGreysForwardUntilTheWalkerFacesTheStep) {
    // east 2 from (2, 2) facing north, forward and the turns.
    GuidedRun g(Record(1, 3, {5, 6}, {3, 3}, kNorth, kLayoutCompass), {{70, {807}}}, {},
                Record(70, 2, {4, 2}, {2, 2}, kNorth, kLayoutTurning, kPuzzleRoute, 3));
    g.guided->Progress(0).level = 3;  // set A's level: set B keeps its own (1) until selected
    g.guided->Progress(1).level = 3;
    g.ClickSet(1);
    ASSERT_EQ(g.guided->Puzzle().record.puzzle, 70);
    g.Press(kButtonForward);  // facing north: forward is wrong
    g.Press(kButtonForward);
    g.Press(kButtonForward);
    EXPECT_EQ(g.Enabled(), (std::vector<int>{5, 6}));
    g.Press(kButtonTurnLeft);  // a turn is right in category 3, facing west now
    EXPECT_EQ(g.Enabled(), (std::vector<int>{5, 6}));
    g.Press(kButtonTurnLeft);
    g.Press(kButtonTurnLeft);  // facing east: forward comes back, the turns go
    EXPECT_EQ(g.walker().Facing(), kEast);
    EXPECT_EQ(g.Enabled(), (std::vector<int>{4}));
    g.Press(kButtonForward);
    EXPECT_EQ(g.walker().Position(), (Cell{3, 2}));
    EXPECT_EQ(g.Enabled(), (std::vector<int>{4, 5, 6}));
    g.Press(kButtonForward);
    EXPECT_EQ(Field(g.run.Events("level").back(), "set"), "1");
}

}  // namespace

namespace {

TEST(GuidedPuzzle, ADecoyMarbleSolvesThePuzzleToo) {
    // Puzzle 0's decoys: record 0 of the decoy table, two cells.
    GuidedRun g(Record(0, 3, {5, 6}, {3, 3}, kNorth, kLayoutCompass, kPuzzleGoTo, 1, 0, 1), {}, {}, {},
                {3, 4, 6, 6, -100, -100});
    const Marble* decoy = g.walker().field.MarbleAt({3, 4});
    ASSERT_NE(decoy, nullptr);
    EXPECT_NE(decoy->colour, 3);
    EXPECT_NE(g.walker().field.MarbleAt({6, 6}), nullptr);
    g.Press(0);
    const auto collected = g.run.Events("collect");
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(Field(collected[0], "y"), "4");
    EXPECT_EQ(g.run.Events("level").size(), 1u);
    EXPECT_EQ(g.run.Events("puzzle").size(), 2u);
    EXPECT_EQ(g.walker().Position(), (Cell{3, 3}));  // the next puzzle's start
}

}  // namespace

namespace {

TEST(GuidedPuzzle, AStartOffTheFieldIsKeptOnItAndAGoalOffItIsNotLaid) {
    GuidedRun g(Record(1, 3, {9, 2}, {20, -3}, 6, kLayoutCompass));
    EXPECT_EQ(g.walker().Position(), (Cell{7, 0}));
    EXPECT_EQ(g.walker().Facing(), kSouth);
    EXPECT_EQ(g.walker().MarbleCount(), 0);
    g.Press(1);  // east, toward the goal's column: right, but the edge refuses it
    EXPECT_EQ(Field(g.run.Events("press").back(), "refused"), "true");
}

// ---- Puzzle kinds ----

TEST(PuzzleKinds, TheRecordsTypePicksTheKindAndATypeNoKindHasPlaysAsGoTo) {
    ActivityRun run;
    Route& route = run.Game().GetWalker()->route;
    const std::vector<int16_t> northTwoThenRight{803, 822};
    for (int16_t type : {kPuzzleGoTo, int16_t{2}, int16_t{-1}}) {
        route.Start({5, 5});  // a route left from the last puzzle
        const PuzzleKind& kind = PuzzleKindOf(type);
        kind.LayRoute(route, {2, 2}, kNorth, northTwoThenRight);
        EXPECT_TRUE(route.Empty()) << "type " << type;
        EXPECT_EQ(kind.StepButton(route), Route::kNoButton) << "type " << type;
        EXPECT_EQ(kind.Expected(route, {2, 2}, {4, 1}), (std::array<int16_t, 2>{kEast, kSouth})) << "type " << type;
    }
    const PuzzleKind& routeKind = PuzzleKindOf(kPuzzleRoute);
    routeKind.LayRoute(route, {2, 2}, kNorth, northTwoThenRight);
    ASSERT_EQ(route.Size(), 4u);  // (2,2) (2,3) (2,4) and the turn on (2,4)
    EXPECT_EQ(routeKind.StepButton(route), kNorth);
    // The route's next step decides, not the goal.
    EXPECT_EQ(routeKind.Expected(route, {2, 2}, {4, 1}), (std::array<int16_t, 2>{kNoExpected, kNorth}));
    routeKind.Advance(route, 2, kNorth);
    routeKind.Advance(route, 2, kNorth);
    EXPECT_EQ(routeKind.StepButton(route), kButtonTurnRight);
    // In category 3 a turn keeps the cursor; below it the turn is a step.
    routeKind.Advance(route, 3, kButtonTurnRight);
    EXPECT_EQ(routeKind.StepButton(route), kButtonTurnRight);
    routeKind.Advance(route, 2, kButtonTurnRight);
    EXPECT_EQ(routeKind.StepButton(route), Route::kNoButton);
}

// ---- Remembering the sets' levels ----

struct RememberCase {
    const char* name;
    bool on;             // "Remember each child's level"
    int16_t levelBack;   // set A's level when guided walk starts again
};

class RememberLevel : public ::testing::TestWithParam<RememberCase> {};

// Set A's two clean puzzles lift it to level 2; the adult options leave the module.
TEST_P(RememberLevel, AfterTheAdultOptionsSetAStartsAtTheLevelTheOptionSays) {
    GuidedRun g(Join({Record(1, 1, {3, 4}, {3, 3}, kNorth, kLayoutCompass),
                      Record(2, 2, {3, 4}, {3, 3}, kNorth, kLayoutTurning)}));
    // As the adult options leave it: set and saved (entering the module reads the
    // title's block of the preference file again).
    g.run.title->titlePrefs.SetRememberLevel(GetParam().on);
    ASSERT_TRUE(SavePreferences(*g.run.title));
    g.Press(0);
    g.Press(kButtonForward);
    ASSERT_EQ(g.guided->Progress().level, 2);
    const std::array<int16_t, 4> goals = g.guided->RecentGoals();
    const size_t puzzlesBefore = g.run.Events("puzzle").size();
    const size_t rememberedBefore = g.run.Events("remembered").size();

    g.Reenter();
    EXPECT_EQ(g.guided->Progress(0).level, GetParam().levelBack);
    const auto puzzles = g.run.Events("puzzle");
    ASSERT_GT(puzzles.size(), puzzlesBefore);
    EXPECT_EQ(acttest::Number(puzzles[puzzlesBefore], "level"), GetParam().levelBack);
    EXPECT_EQ(g.run.Events("remembered").size() > rememberedBefore, GetParam().on);
    if (GetParam().on) {
        // The goals seen lately came back too, and the new puzzle's goal leads them.
        EXPECT_EQ((std::array<int16_t, 3>{g.guided->RecentGoals()[1], g.guided->RecentGoals()[2],
                                          g.guided->RecentGoals()[3]}),
                  (std::array<int16_t, 3>{goals[0], goals[1], goals[2]}));
    } else {
        EXPECT_EQ(g.guided->RecentGoals()[1], -100) << "off: the goals start afresh as they always did";
    }
}

INSTANTIATE_TEST_SUITE_P(Option, RememberLevel,
                         ::testing::Values(RememberCase{"On", true, 2}, RememberCase{"Off", false, 1}),
                         [](const ::testing::TestParamInfo<RememberCase>& info) { return std::string(info.param.name); });

TEST(GuidedProgress, EachPuzzleEndsInTheRecordWithItsPressesHintsAndHowItEnded) {
    GuidedRun g(Record(1, 3, {5, 6}, {3, 3}, kNorth, kLayoutCompass), {}, {},
                Record(9, 4, {5, 6}, {3, 3}, kNorth, kLayoutCompass));
    g.Press(2);  // wrong
    g.Press(3);  // wrong: the hint
    g.Press(0);  // right
    g.ClickSet(1);  // set B: the puzzle is left unsolved
    g.Press(1);
    g.Press(1);
    g.Press(0);
    g.Press(0);
    g.Press(0);  // set B's puzzle solved
    const auto ends = g.run.Events("puzzle-end");
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(Field(ends[0], "outcome"), "set-switched");
    EXPECT_EQ(acttest::Number(ends[0], "set"), 0);
    EXPECT_EQ(acttest::Number(ends[0], "right"), 1);
    EXPECT_EQ(acttest::Number(ends[0], "wrong"), 2);
    EXPECT_EQ(acttest::Number(ends[0], "hints"), 1);
    EXPECT_EQ(Field(ends[1], "outcome"), "solved");
    EXPECT_EQ(acttest::Number(ends[1], "set"), 1);
    EXPECT_EQ(acttest::Number(ends[1], "right"), 5);
    EXPECT_EQ(acttest::Number(ends[1], "wrong"), 0);
    // Leaving the module ends the puzzle being played.
    g.run.title->LeaveModule(false);
    const auto left = g.run.Events("puzzle-end");
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(Field(left[2], "outcome"), "left");

    // The record beside the preference file holds the three, each in the visit to
    // guided walk it was played in, the one left with the module too.
    progress::Database db;
    ASSERT_EQ(db.Open(g.run.dir.File("Zozoziv-progress.sqlite"), progress::Database::Mode::ReadOnly), 0);
    EXPECT_EQ(db.QueryInteger("SELECT count(*) FROM puzzles;"), 3);
    EXPECT_EQ(db.QueryInteger("SELECT count(*) FROM puzzles JOIN visits ON puzzles.visit = visits.id"
                              " WHERE visits.walk = 'guided';"),
              3);
    EXPECT_EQ(db.QueryInteger("SELECT count(*) FROM visits WHERE ended IS NULL;"), 0);
}

}  // namespace
