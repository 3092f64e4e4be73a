// SPDX-License-Identifier: GPL-3.0-or-later
// The clue said by character B on the default data: a go-to clue says the lead-in
// and the goal's name; a click cuts it short and puts the characters back; a route
// clue with its trail reveals every footprint as the steps are said; set B repeats
// from the walker's place with the trail after its mistakes; praise and replies are
// said by character B.

#include <gtest/gtest.h>

#include <vector>

#include "activity/PraiseReplies.h"
#include "activity/PuzzleClue.h"
#include "activity/RouteTrail.h"
#include "activity/WalkGame.h"
#include "activity/Walker.h"
#include "calls/VtrCalls.h"
#include "platform/clock/HeadlessClock.h"
#include "platform/events/HeadlessEvents.h"
#include "sprites/core/VtrAnim.h"
#include "tests/activity/ActivityFixture.h"
#include "tests/activity/GuidedPlanner.h"

namespace {

using acttest::Field;

class ClueOnData : public ::testing::Test {
protected:
    ClueOnData() : trail(*run.Game().GetWalker()), clue(run.Game(), trail) {}
    ~ClueOnData() override { acttest::TickHook() = nullptr; }

    std::vector<int> LastClue() const {
        const auto clues = run.Events("clue");
        return clues.empty() ? std::vector<int>{} : guidedplan::ListField(clues.back(), "sounds");
    }
    // North two, turn right, east one, from (2, 2) facing north.
    void BuildRoute() {
        Walker& walker = *run.Game().GetWalker();
        walker.SetPosition({2, 2}, kNorth);
        Route& route = walker.route;
        route.Start({2, 2});
        route.Append(0, {2, 3});
        route.Append(0, {2, 4});
        route.Append(kButtonTurnRight, {2, 4});
        route.Append(1, {3, 4});
    }
    // A click on the empty sky of the view once the clock has moved on by ms (from
    // when the welcome sound has ended, so that the speech is under way then).
    void ClickAfter(uint32_t ms) {
        while (VtrIsPlaying(-1)) VtrWait(1);
        auto& clock = *run.headless->clock;
        const uint32_t start = clock.Peek();
        acttest::TickHook() = [this, &clock, start, ms] {
            if (clock.Peek() - start >= ms && !run.headless->events->InputPending()) {
                run.headless->events->Click({200, 60});
                acttest::TickHook() = nullptr;
            }
        };
    }

    acttest::ActivityRun run{TITLE_DATA_DIR};
    RouteTrail trail;
    PuzzleClue clue;
    std::vector<int16_t> route{803, 822, 806};
};

TEST_F(ClueOnData, AGoToClueSaysTheLeadInAndTheGoalsName) {
    clue.Speak({kPuzzleGoTo, 0, 3, {}}, false, false);
    EXPECT_EQ(LastClue(), (std::vector<int>{833, 844}));
    clue.Speak({kPuzzleGoTo, 1, 975, {}}, false, false);
    EXPECT_EQ(LastClue(), (std::vector<int>{833, 975}));
}

TEST_F(ClueOnData, AClickCutsTheClueShortAndPutsTheCharactersBack) {
    WalkGame& game = run.Game();
    ClickAfter(300);
    clue.Speak({kPuzzleGoTo, 0, 3, {}}, false, false);
    EXPECT_EQ(LastClue(), (std::vector<int>{833}));
    run.headless->events->Discard(~0u);
    // Put back: character B at its place with its resting picture.
    for (int k = 0; k < 10; ++k) run.title->FrameStep();
    EXPECT_EQ(game.CharacterB()->Position(), (Point{482, 357}));
    EXPECT_EQ(game.CharacterB()->spriteId, 4800);
    EXPECT_TRUE(game.Fidgeting());
}

TEST_F(ClueOnData, ARouteClueWithItsTrailRevealsEveryStepAsItIsSaid) {
    BuildRoute();
    clue.Speak({kPuzzleRoute, 0, 0, route}, false, true);
    EXPECT_EQ(LastClue(), (std::vector<int>{803, 822, 806, 840}));
    const Walker& walker = *run.Game().GetWalker();
    EXPECT_EQ(walker.trailShown, 1);
    EXPECT_EQ(walker.route.footprintsPlaced, 3);
    EXPECT_EQ(walker.trailStepsShown, 3);  // north two, east one
    for (size_t j = 0; j < 3; ++j) EXPECT_EQ(walker.route.arrows[j]->Status(), 1) << j;
}

TEST_F(ClueOnData, AClickDuringARouteWithItsTrailShowsTheWholeTrail) {
    BuildRoute();
    ClickAfter(500);
    clue.Speak({kPuzzleRoute, 0, 0, route}, false, true);
    EXPECT_EQ(LastClue(), (std::vector<int>{803}));
    run.headless->events->Discard(~0u);
    for (int k = 0; k < 10; ++k) run.title->FrameStep();
    const Walker& walker = *run.Game().GetWalker();
    for (size_t j = 0; j < 3; ++j) EXPECT_EQ(walker.route.arrows[j]->Status(), 1) << j;
}

struct RepeatCase {
    const char* what;
    int16_t set;
    bool advanced;  // the walker has walked the route's first step
    bool trailRequest;
    int16_t attempts;
    bool trail;
    bool resume;
};

void PrintTo(const RepeatCase& c, std::ostream* out) { *out << c.what; }

class RepeatRule : public ClueOnData, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatRule, SetAStartsAgainSetBResumesWithItsTrailRule) {
    const RepeatCase& c = GetParam();
    BuildRoute();
    WalkGame& game = run.Game();
    if (c.advanced) game.GetWalker()->route.Advance();
    clue.Repeat({kPuzzleRoute, 0, 0, route}, c.set, c.trailRequest, c.attempts);
    const std::vector<int> said = LastClue();
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.front() == PuzzleClue::kResumeLeadIn, c.resume);
    EXPECT_EQ(game.GetWalker()->trailShown, c.trail ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RepeatRule,
    ::testing::Values(RepeatCase{"set A, asked for the trail", 0, true, true, 3, false, false},
                      RepeatCase{"set B at the start, one mistake", 1, false, true, 1, false, false},
                      RepeatCase{"set B at the start, two mistakes", 1, false, false, 2, true, false},
                      RepeatCase{"set B on the way, asked", 1, true, true, 0, true, true},
                      RepeatCase{"set B on the way, one mistake", 1, true, false, 1, true, true},
                      RepeatCase{"set B on the way, nothing", 1, true, false, 0, false, true}));

TEST_F(ClueOnData, PraiseAndRepliesAreSaidAndRotate) {
    PraiseReplies replies(run.Game());
    replies.lastPraise = 2;
    replies.Praise();
    const auto praise = run.Events("praise");
    ASSERT_EQ(praise.size(), 1u);
    EXPECT_NE(Field(praise[0], "number"), "2");
    EXPECT_EQ(Field(praise[0], "number"), std::to_string(replies.lastPraise));
    replies.lastWrongReply = 0;
    replies.ReplyToWrongPress(0);
    EXPECT_EQ(replies.lastWrongReply, 1);
    replies.ReplyToWrongPress(0);
    EXPECT_EQ(replies.lastWrongReply, 0);
}

}  // namespace
