// SPDX-License-Identifier: GPL-3.0-or-later
// Closing the program while the activity is busy, in scripted headless runs on the
// default data: a close request (the window's close button, Alt+F4, a session
// manager's SIGTERM) that comes in the middle of a walker's step, guided walk's
// greeting, a clue, the reply to a wrong press or a reward. The handler that is
// running finishes first, its waits and speech cut short; then the program leaves
// its module and ends with status 0, nothing is traced after "leave", and the
// preferences are saved.
//
// Where each handler runs on the program's clock comes from probe runs of the same
// script (a seeded run repeats itself exactly): Ctrl+Q in place of the action ends
// the program at the moment the action's handler would begin, and Ctrl+Q right after
// the action at the moment that handler is done. The close requests ("close-at")
// fall at moments spread over each part.

#include <gtest/gtest.h>

#include <filesystem>

#include "resources/PrefsFormat.h"
#include "tests/activity/ActivityFixture.h"
#include "tests/activity/GuidedPlanner.h"
#include "tests/activity/ScenarioSupport.h"

namespace close_scenario {

using acttest::Field;
using namespace scenario;

constexpr uint32_t kSeed = 11;
// The script's wait between the action and the Ctrl+Q that marks its end.
constexpr uint32_t kEndMark = 100;
// Where in a part the close requests fall: fractions of its length.
constexpr double kMoments[] = {0.02, 0.2, 0.4, 0.6, 0.8, 0.98};

std::string Num(uint32_t n) { return std::to_string(n); }
std::string ClickAt(Point p) { return "click " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n"; }

struct Span {
    uint32_t begin = 0, end = 0;
};

class CloseScenario : public ::testing::Test {
protected:
    void SetUp() override {
        if (!DefaultDataBuilt()) GTEST_SKIP() << "the default data is not built next to the program";
        PrepareData(D());
    }
    std::string D() const { return dir.Path(); }
    std::string Prefs() const { return dir.File("Zozoziv.PRF"); }

    // The time of a probe run's "leave": when its Ctrl+Q was handled.
    uint32_t LeaveTime(const std::string& name, const std::string& script) {
        ProgramRun run = RunScript(D(), name, script, kSeed);
        EXPECT_EQ(run.result.status, 0) << run.result.err;
        const auto leave = run.Events("leave");
        EXPECT_EQ(leave.size(), 1u) << name;
        return leave.empty() ? 0 : Time(leave.back());
    }
    // When the handler of `action` (one script line) begins and ends, after `before`.
    Span Handler(const std::string& name, const std::string& before, const std::string& action,
                 ProgramRun* endProbe = nullptr) {
        Span span;
        span.begin = LeaveTime(name + "-begin", before + "key q ctrl\n");
        const std::string script = before + action + "wait " + Num(kEndMark) + "\nkey q ctrl\n";
        span.end = LeaveTime(name + "-end", script) - kEndMark;
        if (endProbe) *endProbe = RunScript(D(), name + "-end", script, kSeed);
        EXPECT_LT(span.begin + 200, span.end) << name << ": the action did not keep the program busy";
        return span;
    }

    // Runs the script with a close request at each moment of the part; every run
    // ends normally, no later than the handler would have ended by itself.
    void CloseDuring(const std::string& part, const std::string& script, Span within, Span handler) {
        for (double fraction : kMoments) {
            const uint32_t at = within.begin + static_cast<uint32_t>((within.end - within.begin) * fraction);
            const std::string name = part + "-" + Num(at);
            std::filesystem::remove(Prefs());
            ProgramRun run = RunScript(D(), name, "close-at " + Num(at) + "\n" + script + "wait 60000\n", kSeed);
            SCOPED_TRACE(name);
            EXPECT_EQ(run.result.status, 0) << run.result.err;
            ASSERT_FALSE(run.trace.empty());
            EXPECT_EQ(Field(run.trace.back(), "event"), "leave") << "traced after leaving: " << run.trace.back();
            const auto leave = run.Events("leave");
            ASSERT_EQ(leave.size(), 1u);
            EXPECT_GE(Time(leave[0]), at);
            EXPECT_LE(Time(leave[0]), handler.end + 60) << "the close made the handler take longer";
            EXPECT_EQ(test::ReadBytes(Prefs()).size(), kGeneralPrefsSize + TitlePrefs::kSize)
                << "the preferences were not saved";
        }
    }

    test::TempDir dir;
};

TEST_F(CloseScenario, DuringAStepOfTheWalker) {
    // Up: the press is answered (a click, the button's name), the walker steps onto
    // the marble ahead and collects it.
    const std::string before = "wait 4000\n";
    const Span step = Handler("step", before, "key up\n");
    CloseDuring("step", before + "key up\n", step, step);
}

TEST_F(CloseScenario, DuringGuidedWalksGreetingAndTheFirstClue) {
    // The click on guided walk's button: the switch, the greeting, the puzzle set and
    // its clue said, all in one handler.
    const std::string before = "wait 4000\n";
    const std::string action = ClickAt(SpotCentre(D(), 1));
    ProgramRun probe;
    const Span handler = Handler("guided", before, action, &probe);
    const auto puzzle = probe.Events("puzzle");
    const auto clue = probe.Events("clue");
    ASSERT_FALSE(puzzle.empty());
    ASSERT_FALSE(clue.empty());
    CloseDuring("greeting", before + action, {handler.begin, Time(puzzle[0])}, handler);
    CloseDuring("clue", before + action, {Time(puzzle[0]), Time(clue[0])}, handler);
}

TEST_F(CloseScenario, DuringTheReplyToAWrongPressAndDuringTheReward) {
    std::string script = "wait 4000\n" + ClickAt(SpotCentre(D(), 1));
    ProgramRun look = RunScript(D(), "look", script + "wait 1500\n", kSeed);
    ASSERT_EQ(look.result.status, 0) << look.result.err;
    const auto puzzle = PuzzleOf(D(), look);
    ASSERT_TRUE(puzzle) << "no puzzle was set";
    const std::vector<int> mistake = guidedplan::MistakePresses(*puzzle);
    ASSERT_EQ(mistake.size(), 1u) << "the first puzzle takes no single wrong press";
    const std::vector<int> presses = guidedplan::SolvingPresses(*puzzle);
    ASSERT_FALSE(presses.empty());
    auto press = [&](int button) { return ClickAt(ButtonPoint(D(), button, true)); };

    script += "wait 1500\n";
    const Span reply = Handler("reply", script, press(mistake[0]));
    CloseDuring("reply", script + press(mistake[0]), reply, reply);

    script += press(mistake[0]);
    for (size_t k = 0; k + 1 < presses.size(); ++k) script += "wait 1500\n" + press(presses[k]);
    script += "wait 1500\n";
    ProgramRun probe;
    const Span last = Handler("solved", script, press(presses.back()), &probe);
    const auto reward = probe.Events("reward");
    const auto praise = probe.Events("praise");
    ASSERT_EQ(reward.size(), 1u) << "the presses did not solve the puzzle";
    ASSERT_EQ(praise.size(), 1u);
    CloseDuring("reward", script + press(presses.back()), {Time(reward[0]), Time(praise[0])}, last);
}

}  // namespace close_scenario
