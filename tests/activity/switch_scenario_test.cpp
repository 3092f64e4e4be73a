// SPDX-License-Identifier: GPL-3.0-or-later
// The scanning settings played by the whole program on the default data, with the
// switch only, in scripted headless runs: a guided puzzle solved with two switches
// (the first moves the highlight and nothing else, the second chooses), one solved
// in automatic scanning with every press doubled 100 ms later while presses are
// ignored for 0.5 s after one that counted, and the acceptance time (a tap too
// short does nothing, a hold long enough chooses). The settings come from
// `--option`; the trace's "scan" and "choose" events say where the highlight went
// and what was chosen, and "scan-name" (speak each choice on) which target is which.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "activity/ScanNames.h"
#include "resources/PrefsFormat.h"
#include "tests/activity/ActivityFixture.h"
#include "tests/activity/GuidedPlanner.h"
#include "tests/activity/ScenarioSupport.h"

namespace {

using acttest::Field;
using namespace scenario;

constexpr uint32_t kSeed = 11;

std::string Repeat(const std::string& text, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) out += text;
    return out;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
}

// The trace lines of some events, in order, from a time on.
std::vector<std::string> EventsFrom(const ProgramRun& run, const std::vector<std::string>& kinds, uint32_t from) {
    std::vector<std::string> out;
    for (const auto& line : run.trace) {
        const std::string event = Field(line, "event");
        if (Time(line) < from) continue;
        for (const auto& kind : kinds) {
            if (event == kind) out.push_back(line);
        }
    }
    return out;
}

class SwitchScenario : public ::testing::Test {
protected:
    void SetUp() override {
        if (!DefaultDataBuilt()) GTEST_SKIP() << "the default data is not built next to the program";
        PrepareData(dir.Path());
    }
    std::string D() const { return dir.Path(); }

    // The stored preferences: single-switch input on at a scan rate, each target's
    // name said (so a run tells which target is which).
    void StorePrefs(int16_t scanRate) {
        GeneralPrefs prefs;
        prefs.switchInput = 1;
        prefs.scanRate = scanRate;
        TitlePrefs title;
        title.SetSpeakEachChoice(true);
        const auto general = EncodeGeneralPrefs(prefs);
        std::vector<uint8_t> bytes(kGeneralPrefsSize + TitlePrefs::kSize);
        std::copy(general.begin(), general.end(), bytes.begin());
        std::copy(title.bytes.begin(), title.bytes.end(), bytes.begin() + kGeneralPrefsSize);
        test::WriteBytes(dir.File("Zozoziv.PRF"), bytes);
    }

    // The place in the scan order of a direction button, from the names said after
    // a time; 0 when it was not named.
    static int PlaceOfButton(const ProgramRun& run, int button, uint32_t from) {
        for (const auto& line : EventsFrom(run, {"scan-name"}, from)) {
            if (Number(line, "sound") == scan_names::ButtonName(button)) return Number(line, "target");
        }
        return 0;
    }

    test::TempDir dir;
};

TEST_F(SwitchScenario, TwoSwitchesSolveAGuidedPuzzleTheFirstMovingTheSecondChoosing) {
    StorePrefs(1);
    const std::vector<std::string> twoSwitches{"--option", "scan-mode=two-switch"};
    // The highlight waits on hot spot 1 for as long as it takes: Return chooses it.
    const std::string base = "wait 15000\nkey return\nwait 20000\n";

    // Run 1: the puzzle, and each target's place, stepping through them all with
    // the space bar while their names are said.
    ProgramRun look = RunScript(D(), "look", base + Repeat("key space\nwait 3000\n", 14), kSeed, twoSwitches);
    ASSERT_EQ(look.result.status, 0) << look.result.err;
    const auto modes = look.Events("mode");
    ASSERT_EQ(modes.size(), 2u) << "Return did not choose hot spot 1\n" << Joined(look.trace);
    EXPECT_EQ(Field(modes[1], "walk"), "guided");
    EXPECT_TRUE(look.Events("press").empty()) << "the first switch pressed a button";
    const auto puzzle = PuzzleOf(D(), look);
    ASSERT_TRUE(puzzle);
    const std::vector<int> presses = guidedplan::SolvingPresses(*puzzle);
    ASSERT_FALSE(presses.empty());
    // Stepping with the first switch moved the highlight one target at a time, and
    // nothing was chosen but hot spot 1.
    const auto steps = EventsFrom(look, {"scan"}, Time(modes[1]));
    ASSERT_GE(steps.size(), 10u);
    EXPECT_EQ(look.Events("choose").size(), 1u);
    for (size_t k = 1; k < steps.size(); ++k) {
        const int before = Number(steps[k - 1], "target");
        const int now = Number(steps[k], "target");
        EXPECT_TRUE(now == before + 1 || now == 1) << "a step went from " << before << " to " << now;
    }

    // Run 2: for each press, the first switch up to the button, the second chooses.
    std::string script = base;
    std::vector<int> places;
    for (int button : presses) {
        const int place = PlaceOfButton(look, button, Time(modes[1]));
        ASSERT_GT(place, 1) << "button " << button << " was never named";
        places.push_back(place);
        script += Repeat("key space\nwait 300\n", static_cast<size_t>(place - 1)) + "key return\nwait 3000\n";
    }
    ProgramRun run = RunScript(D(), "solve", script + "wait 20000\n", kSeed, twoSwitches);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    const auto pressLines = run.Events("press");
    ASSERT_EQ(pressLines.size(), presses.size()) << Joined(run.trace);
    for (size_t k = 0; k < presses.size(); ++k) {
        EXPECT_EQ(Number(pressLines[k], "button"), presses[k]) << k;
        EXPECT_EQ(Field(pressLines[k], "right"), "true") << k;
    }
    EXPECT_EQ(run.Events("reward").size(), 1u);
    // Each choice was the button's place, reached one step at a time from the first.
    const auto chosen = run.Events("choose");
    ASSERT_EQ(chosen.size(), presses.size() + 1);
    for (size_t k = 0; k < presses.size(); ++k) {
        EXPECT_EQ(Number(chosen[k + 1], "target"), places[k]) << k;
        std::vector<int> walked;
        for (const auto& line : EventsFrom(run, {"scan"}, Time(chosen[k]))) {
            if (Time(line) >= Time(chosen[k + 1])) break;
            const int target = Number(line, "target");
            if (walked.empty() || walked.back() != target) walked.push_back(target);
        }
        std::vector<int> expected;
        for (int p = 1; p <= places[k]; ++p) expected.push_back(p);
        EXPECT_EQ(walked, expected) << "press " << k;
    }
}

// Automatic scanning, every press doubled 100 ms later (as a tremor doubles it).
// The press in the middle of the button's turn: when a probe run of the script so
// far saw the scan start again at the first target and then reach the button.
class DoubledPresses : public SwitchScenario {
protected:
    // The script that solves the first guided puzzle, each press doubled; whether
    // it was found.
    bool SolvingScript(const std::vector<std::string>& options, std::string* script, std::vector<int>* presses) {
        *script = "wait 15000\nkey s ctrl alt\nkey s ctrl alt\nwait 200\nkey space\nwait 100\nkey space\n";
        ProgramRun first = RunScript(D(), "first", *script + "wait 30000\n", kSeed, options);
        if (first.result.status != 0 || first.Events("mode").size() != 2) return false;
        const auto puzzle = PuzzleOf(D(), first);
        if (!puzzle) return false;
        *presses = guidedplan::SolvingPresses(*puzzle);
        uint32_t after = Time(first.Events("choose").back());
        for (size_t k = 0; k < presses->size(); ++k) {
            ProgramRun probe = RunScript(D(), "probe" + std::to_string(k), *script + "wait 40000\n", kSeed, options);
            std::optional<uint32_t> restart, arrival;
            const int place = PlaceOfButton(probe, (*presses)[k], after);
            for (const auto& line : EventsFrom(probe, {"scan"}, after)) {
                const int target = Number(line, "target");
                // The last start at the first target before the button's turn: the
                // module may put its targets anew (and start the scan) while it acts.
                if (target == 1) restart = Time(line);
                else if (restart && target == place) {
                    arrival = Time(line);
                    break;
                }
            }
            if (!restart || !arrival || place == 0) return false;
            *script += "wait " + std::to_string(*arrival - *restart + 300) + "\nkey space\nwait 100\nkey space\n";
            ProgramRun sofar = RunScript(D(), "sofar" + std::to_string(k), *script + "wait 1000\n", kSeed, options);
            const auto chosen = sofar.Events("choose");
            if (chosen.empty()) return false;
            after = Time(chosen.back());
        }
        return true;
    }
};

TEST_F(DoubledPresses, IgnoringPressesForHalfASecondLetsAPuzzleBeSolvedWithDoubledPresses) {
    StorePrefs(1);
    const std::vector<std::string> ignoring{"--option", "ignore-for=500"};
    std::string script;
    std::vector<int> presses;
    ASSERT_TRUE(SolvingScript(ignoring, &script, &presses)) << "no solving script was found";
    ASSERT_FALSE(presses.empty());
    ProgramRun run = RunScript(D(), "solve", script + "wait 20000\n", kSeed, ignoring);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_EQ(run.Events("mode").size(), 2u) << "a double went back to free walk";
    const auto pressLines = run.Events("press");
    ASSERT_EQ(pressLines.size(), presses.size()) << Joined(run.trace);
    for (size_t k = 0; k < presses.size(); ++k) {
        EXPECT_EQ(Number(pressLines[k], "button"), presses[k]) << k;
        EXPECT_EQ(Field(pressLines[k], "right"), "true") << k;
    }
    EXPECT_EQ(run.Events("choose").size(), presses.size() + 1) << "a double chose something";
    EXPECT_EQ(run.Events("reward").size(), 1u);

    // Without the setting the same presses' doubles act: each chooses again.
    ProgramRun plain = RunScript(D(), "plain", script + "wait 20000\n", kSeed);
    ASSERT_EQ(plain.result.status, 0) << plain.result.err;
    EXPECT_GT(plain.Events("choose").size(), presses.size() + 1);
}

TEST_F(SwitchScenario, AcceptingAfterHalfASecondATapDoesNothingAndAHoldChooses) {
    // 4.2 s a target: the highlight stays on hot spot 1 throughout.
    StorePrefs(28);
    const std::vector<std::string> accepting{"--option", "accept-after=500"};
    const std::string script =
        "wait 15000\nkey s ctrl alt\nkey s ctrl alt\nwait 100\nhold space 200\nwait 300\nhold space 700\nwait 10000\n";
    ProgramRun run = RunScript(D(), "hold", script, kSeed, accepting);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    const auto chosen = run.Events("choose");
    ASSERT_EQ(chosen.size(), 1u) << Joined(run.trace);
    EXPECT_EQ(Number(chosen[0], "target"), 1);
    const auto modes = run.Events("mode");
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(Field(modes[1], "walk"), "guided");
    // The scan started again at hot spot 1 when scanning came back on; the tap began
    // 100 ms later, the hold 500 ms after that, and it counted once held 500 ms.
    auto restartBefore = [](const ProgramRun& r, uint32_t t) {
        std::optional<uint32_t> restart;
        for (const auto& line : r.Events("scan")) {
            if (Time(line) < t && Number(line, "target") == 1) restart = Time(line);
        }
        return restart;
    };
    const auto restart = restartBefore(run, Time(chosen[0]));
    ASSERT_TRUE(restart);
    EXPECT_GE(Time(chosen[0]), *restart + 100 + 200 + 300 + 500);
    EXPECT_LE(Time(chosen[0]), *restart + 100 + 200 + 300 + 500 + 200);

    // Without the setting the tap chooses at once.
    ProgramRun plain = RunScript(D(), "tap", script, kSeed);
    ASSERT_EQ(plain.result.status, 0) << plain.result.err;
    ASSERT_FALSE(plain.Events("choose").empty());
    const uint32_t tap = Time(plain.Events("choose")[0]);
    const auto plainRestart = restartBefore(plain, tap);
    ASSERT_TRUE(plainRestart);
    EXPECT_LE(tap, *plainRestart + 100 + 100);
}

}  // namespace
