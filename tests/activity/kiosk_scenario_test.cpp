// SPDX-License-Identifier: GPL-3.0-or-later
// The classroom lock played by the whole program on the default data: Ctrl+Q,
// Ctrl+X and a short hold of Ctrl+Shift+A do nothing; a hold of 3 seconds opens the
// adult options, a ring filling round the pointer meanwhile; nothing the lock
// changes is saved.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "resources/PrefsFormat.h"
#include "tests/activity/ActivityFixture.h"
#include "tests/activity/ScenarioSupport.h"

namespace {

using acttest::Field;
using namespace scenario;

constexpr uint32_t kKioskSeed = 11;

class KioskScenario : public ::testing::Test {
protected:
    void SetUp() override {
        if (!DefaultDataBuilt()) GTEST_SKIP() << "the default data is not built next to the program";
        PrepareData(dir.Path());
    }
    std::string D() const { return dir.Path(); }
    test::TempDir dir;
};

// Pixels of a colour around a point.
int CountAround(const Picture& picture, Point centre, int radius, Rgb colour) {
    return picture.Count({centre.x - radius, centre.y - radius, centre.x + radius + 1, centre.y + radius + 1}, colour);
}

TEST_F(KioskScenario, OnlyAHoldOfThreeSecondsOpensTheOptionsAndNothingElseLeaves) {
    const std::vector<std::string> kiosk{"--kiosk"};
    const std::string before =
        "wait 6000\nkey q ctrl\nwait 500\nkey x ctrl\nwait 500\nclick 28 456\nwait 500\nhold a 1000 ctrl shift\nwait 500\n";
    // The options open during the long hold; the dialog then takes the script's
    // next commands: a picture of it, and Escape (Cancel) back to the activity.
    const std::string after = "hold a 3500 ctrl shift\nwait 500\nkey escape\nwait 3000\n";
    ProgramRun run = RunScript(D(), "kiosk", before + after, kKioskSeed, kiosk);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    const auto enters = run.Events("enter");
    const auto leaves = run.Events("leave");
    // Entered at the start and again after the options; left for the options and at
    // the end of the run: nothing before the long hold left the activity.
    ASSERT_EQ(enters.size(), 2u);
    ASSERT_EQ(leaves.size(), 2u);
    const uint32_t opened = Time(leaves[0]);
    // The script's waits count from the program's start (and stand still while it is
    // busy): 6 s, Ctrl+Q, 0.5 s, Ctrl+X, 0.5 s, a click where the exit button stands
    // when leaving is allowed, 0.5 s, the 1 s hold, 0.5 s, then 3 s of the long hold.
    // Options opened by the short hold would have left before that.
    EXPECT_GE(opened, 6000u + 500 + 500 + 500 + 1000 + 500 + 3000);
    EXPECT_GT(Time(enters[1]), opened);

    // The ring while the long hold goes on, half a second before the options open:
    // round the pointer (the middle of the view, where no mouse has moved it), more
    // of it yellow than a second earlier.
    const std::string shots = "shot-at " + std::to_string(opened - 1500) + " " + D() + "ring1.png\n" + "shot-at " +
                              std::to_string(opened - 500) + " " + D() + "ring2.png\n";
    ProgramRun look = RunScript(D(), "ring", shots + before + after, kKioskSeed, kiosk);
    ASSERT_EQ(look.result.status, 0) << look.result.err;
    ASSERT_EQ(Time(look.Events("leave")[0]), opened) << "the second run went otherwise";
    const auto early = ReadPng(D() + "ring1.png");
    const auto late = ReadPng(D() + "ring2.png");
    ASSERT_TRUE(early && late);
    const Rgb yellow{255, 255, 0};
    const int filledEarly = CountAround(*early, {320, 240}, 24, yellow);
    const int filledLate = CountAround(*late, {320, 240}, 24, yellow);
    EXPECT_GT(filledEarly, 50) << "no ring round the pointer";
    EXPECT_GT(filledLate, filledEarly + 50) << "the ring did not fill";

    // Without the lock, Ctrl+Q ends the run at once.
    ProgramRun plain = RunScript(D(), "plain", before + after, kKioskSeed);
    ASSERT_EQ(plain.result.status, 0) << plain.result.err;
    ASSERT_FALSE(plain.Events("leave").empty());
    EXPECT_LT(Time(plain.Events("leave")[0]), 6000u + 500);
}

// The lock's own setting (no exit button) is the run's alone: the stored file
// keeps its exit option, even after the adult saves the options.
TEST_F(KioskScenario, TheLockIsNotSavedEvenWhenTheAdultSavesTheOptions) {
    const std::string script = "wait 6000\nhold a 3500 ctrl shift\nwait 500\nkey return\nwait 3000\n";
    ProgramRun run = RunScript(D(), "save", script, kKioskSeed, {"--kiosk"});
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    ASSERT_EQ(run.Events("enter").size(), 2u) << "the options did not open and close with OK";
    const auto bytes = test::ReadBytes(D() + "Zozoziv.PRF");
    ASSERT_GE(bytes.size(), kGeneralPrefsSize);
    EXPECT_EQ(DecodeGeneralPrefs(bytes).showExitButton, 1);
}

}  // namespace
