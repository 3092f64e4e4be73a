// SPDX-License-Identifier: GPL-3.0-or-later
// A long guided-walk session on the default data, played the way a child plays it:
// clicks on the buttons the screen shows, chosen from what the trace says of each
// puzzle. Many puzzles of both sets, clean ones that lift the level and ones with a
// wrong press that lower it; the trace's levels must follow the level rule. The
// sanitizer build runs it too (no fault, no leak).

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "activity/IntTable.h"
#include "activity/GuidedWalk.h"
#include "activity/WalkGame.h"
#include "sprites/core/VtrAnim.h"
#include "tests/activity/ActivityFixture.h"
#include "tests/activity/GuidedPlanner.h"

namespace {

using acttest::Field;
using guidedplan::Puzzle;

Point Centre(const CVtrAnim* anim) {
    const Rect r = anim->CoveredRect();
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class GuidedSession : public ::testing::Test {
protected:
    size_t Count(const char* event) const { return run.Events(event).size(); }

    // Clicks direction button i where the screen shows it (nothing when it is not
    // there: the click then lands on whatever is under that place).
    void Press(int i) { run.Click(Centre(run.Game().Button(i)->Anim())); }

    // The trace's last puzzle, completed from the running module's tables.
    std::optional<Puzzle> Current() const {
        auto puzzle = guidedplan::LastPuzzle(run.Trace());
        if (!puzzle) return puzzle;
        const IntTable set = IntTable::Load(puzzle->set == 0 ? 790 : 791);
        const IntTable blockers = IntTable::Load(795);
        guidedplan::CompleteFromTables(*puzzle, set.Values(), blockers.Values());
        return puzzle;
    }

    // Plays the current puzzle to its end, with a mistake first when asked (and
    // when the puzzle allows one); answers whether it was solved.
    bool Play(bool withMistake) {
        const size_t puzzles = Count("puzzle");
        if (withMistake) {
            for (int button : guidedplan::MistakePresses(*Current())) Press(button);
        }
        // Planned again from where the walker stands now.
        for (int button : guidedplan::SolvingPresses(*Current())) {
            if (Count("puzzle") != puzzles) break;  // solved early (a decoy on the way)
            Press(button);
        }
        return Count("puzzle") > puzzles;
    }

    // Plays puzzles of the set in use, each with a mistake or none, until the set
    // reaches a level; puzzles that allow no mistake are played clean on the way.
    void PlayUntilLevel(int16_t level, bool withMistakes) {
        const GuidedWalk& guided = run.Guided();
        for (int played = 0; guided.Progress().level != level; ++played) {
            ASSERT_LT(played, 12) << "level " << level << " was never reached";
            const auto puzzle = Current();
            ASSERT_TRUE(puzzle);
            const bool mistake = withMistakes && !guidedplan::MistakePresses(*puzzle).empty();
            ASSERT_TRUE(Play(mistake)) << "puzzle " << puzzle->number << " was not solved";
        }
    }

    void TearDown() override {
        if (!HasFailure()) return;
        for (const std::string& line : run.Trace()) {
            const std::string event = Field(line, "event");
            if (event != "lay" && event != "collect") std::cerr << line << "\n";
        }
    }

    acttest::ActivityRun run{TITLE_DATA_DIR};
};

// The level rule, replayed over the trace: the errors of each puzzle (wrong or
// refused presses) and the level and streak each solved puzzle leaves.
void ExpectLevelsFollowTheRule(const std::vector<std::string>& trace) {
    std::map<int, int> levels{{0, 1}, {1, 1}};
    int streak = 0;
    int set = -1;
    int errors = 0;
    int checked = 0;
    for (const std::string& line : trace) {
        const std::string event = Field(line, "event");
        if (event == "mode" && Field(line, "walk") == "guided") streak = 0;
        if (event == "puzzle") {
            const int s = acttest::Number(line, "set");
            if (s != set && set >= 0) streak = 0;
            set = s;
            errors = 0;
            EXPECT_EQ(acttest::Number(line, "level"), levels[set]) << line;
        }
        if (event == "press" && (Field(line, "right") == "false" || Field(line, "refused") == "true")) ++errors;
        if (event != "level") continue;
        int& level = levels[set];
        if (errors == 0 && streak < 3) {
            ++streak;
            if ((streak > 1 && level == 1) || (streak == 3 && level == 2)) {
                ++level;
                streak = 0;
            }
        } else if (errors > 0 && streak > -2) {
            --streak;
            if (streak == -2 && level != 1) {
                --level;
                streak = 0;
            }
        }
        EXPECT_EQ(acttest::Number(line, "set"), set) << line;
        EXPECT_EQ(acttest::Number(line, "level"), level) << line;
        EXPECT_EQ(acttest::Number(line, "streak"), streak) << line;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST_F(GuidedSession, ManyPuzzlesOfBothSetsRaiseAndLowerTheLevelsByTheRule) {
    WalkGame& game = run.Game();
    game.HotSpot(1);
    ASSERT_EQ(game.ModeIndex(), 1u);
    GuidedWalk& guided = run.Guided();
    ASSERT_TRUE(Current());

    // Set A: clean puzzles lift level 1 to 2 and 2 to 3; puzzles with a mistake
    // bring it down again, one level at a time.
    PlayUntilLevel(2, false);
    PlayUntilLevel(3, false);
    PlayUntilLevel(2, true);
    PlayUntilLevel(1, true);
    PlayUntilLevel(2, false);

    // Set B keeps its own level, starting at 1.
    run.Click(Centre(guided.SetButton(1).Anim()));
    ASSERT_EQ(guided.Set(), 1);
    EXPECT_EQ(guided.Progress().level, 1);
    PlayUntilLevel(2, false);
    PlayUntilLevel(1, true);

    // Back to set A: its level is where set A left it.
    run.Click(Centre(guided.SetButton(0).Anim()));
    ASSERT_EQ(guided.Set(), 0);
    EXPECT_EQ(guided.Progress().level, 2);
    ASSERT_TRUE(Play(false));

    const std::vector<std::string> trace = run.Trace();
    ExpectLevelsFollowTheRule(trace);
    // Every solved puzzle played a reward and praise, and every clue was said.
    EXPECT_EQ(Count("reward"), Count("level"));
    EXPECT_EQ(Count("praise"), Count("level"));
    EXPECT_GE(Count("clue"), Count("puzzle"));
    EXPECT_GE(Count("level"), 13u);
}

}  // namespace
