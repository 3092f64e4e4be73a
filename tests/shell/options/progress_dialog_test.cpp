// SPDX-License-Identifier: GPL-3.0-or-later
// The Progress dialog of the adult options: the File menu's item opens it, and it
// shows what the child's record holds: the sets' rows, the chart of the last 14
// days with the first-try part of each bar, and a note when nothing was recorded.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "shell/options/OptionsDialog.h"
#include "shell/options/OptionsTemplates.h"
#include "shell/options/ProgressDialog.h"
#include "tests/shell/options/DialogRecord.h"

namespace {

using namespace progress_dialog;

// Milliseconds in one day.
constexpr int64_t kDay = 86'400'000;
constexpr int64_t kNow = 1'765'000'000'000;  // 2025-12-06 05:46:40 UTC

// Sets TZ to UTC and calls tzset for each test, then restores the earlier value, so day boundaries
// and day labels do not depend on the machine's zone.
class UtcZone : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // had_ records whether TZ was set at all, so that TearDown unsets it instead of setting an
        // empty value.
        had_ = tz != nullptr;
        if (tz) saved_ = tz;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    void TearDown() override {
        if (had_) ::setenv("TZ", saved_.c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

private:
    bool had_ = false;
    std::string saved_;
};

// A puzzle in `set` that started at `at` and ended `seconds` later, 60 s unless given.
progress::PuzzleEntry Solved(int16_t set, int64_t at, int wrong, int hints = 0, int seconds = 60) {
    progress::PuzzleEntry e;
    e.set = set;
    e.startedMs = at;
    e.endedMs = at + seconds * 1000;
    e.wrongPresses = wrong;
    e.hints = hints;
    return e;
}

using ProgressDialogTest = UtcZone;

TEST_F(ProgressDialogTest, TheSetsRowsAndTheChartShowTheRecord) {
    progress::ReadResult read;
    read.record = progress::ChildRecord{};
    // Two set-0 puzzles two days ago (the second with 2 wrong presses and a hint), one set-1
    // puzzle now lasting 90 s, and one set-0 puzzle 30 days ago, outside the chart.
    read.record->puzzles = {Solved(0, kNow - 2 * kDay, 0), Solved(0, kNow - 2 * kDay + 1000, 2, 1),
                            Solved(1, kNow, 0, 0, 90), Solved(0, kNow - 30 * kDay, 0)};
    progress::Standing standing;
    standing.sets[0] = {2, 1};
    standing.sets[1] = {3, 0};
    read.record->standing = standing;
    // kNow is passed in, so the chart's 14 days end at that fixed moment.
    ProgressDialog dialog(read, "Ann & Bo", kNow);
    test::ControlRecord controls;
    dialog.OnStart(controls);

    // The name's '&' is doubled, so the label shows it literally.
    EXPECT_EQ(controls.texts[kChild], "Child: Ann && Bo") << "the '&' is shown, not taken as a mnemonic";
    // Row cells are ten ids apart. In row A, level 2 comes from the standing, three set-A puzzles
    // were solved, two with no wrong press, and 3 × 60 s shows as "3 min". Row B's single 90 s
    // puzzle shows as "1 min".
    const std::vector<std::string> rowA = {"A", "2", "3", "2", "1", "3 min"};
    const std::vector<std::string> rowB = {"B", "3", "1", "1", "0", "1 min"};
    for (int c = 0; c < kColumns; ++c) {
        EXPECT_EQ(controls.texts[kCells + 10 + c], rowA[static_cast<size_t>(c)]) << c;
        EXPECT_EQ(controls.texts[kCells + 20 + c], rowB[static_cast<size_t>(c)]) << c;
    }
    const std::vector<ChartBar>& bars = controls.bars[kChart];
    ASSERT_EQ(bars.size(), 14u);
    for (size_t d = 0; d < 14; ++d) {
        // Index 13 is today and index 11 two days ago: {2, 1} is two solved, one of them at the
        // first try.
        const ChartBar expected = d == 11 ? ChartBar{2, 1} : d == 13 ? ChartBar{1, 1} : ChartBar{0, 0};
        EXPECT_EQ(bars[d], expected) << d;
    }
    // The first label is 13 days before 6 December, the 23rd; the last is today's "06".
    EXPECT_EQ(controls.texts[kDays], "23");
    EXPECT_EQ(controls.texts[kDays + 13], "06");
    // kMost is the tallest bar's count, 2.
    EXPECT_EQ(controls.texts[kMost], "2");
    // The note counts all four puzzles, including the one outside the chart, on their 3 distinct
    // days.
    EXPECT_EQ(controls.texts[kNote], "4 puzzles solved on 3 days.");
}

TEST_F(ProgressDialogTest, WithoutARecordTheDialogSaysWhyAndShowsEmptyRows) {
    progress::ReadResult read;
    read.problem = "no progress record";
    ProgressDialog dialog(read, "", kNow);
    test::ControlRecord controls;
    dialog.OnStart(controls);
    EXPECT_EQ(controls.texts[kChild], "Child: (no name)");
    // The read problem's text is carried into the note.
    EXPECT_EQ(controls.texts[kNote], "Nothing recorded yet: no progress record.");
    EXPECT_EQ(controls.texts[kCells + 11], "1") << "a set starts at level 1";
    // Without a record, all 14 bars are zero.
    EXPECT_EQ(controls.bars[kChart], std::vector<ChartBar>(14));
}

TEST(ProgressMenu, TheFileMenuOffersProgressAndItOpensTheDialog) {
    const DialogTemplate options = AdultOptionsTemplate();
    ASSERT_FALSE(options.menus.empty());
    bool listed = false;
    // The item is looked for only in the first menu, the File menu.
    for (const MenuItemTemplate& item : options.menus[0].items) listed |= item.id == options_id::kMenuProgress;
    EXPECT_TRUE(listed);

    // Counts ShowProgress calls; every other action does nothing.
    struct Actions final : IOptionsActions {
        void PreviewVolume(AdultOptionsValues&) override {}
        void ShowHelp() override {}
        void PrinterSetup(AdultOptionsValues&) override {}
        void ShowAbout(const AdultOptionsValues&) override {}
        bool RunSwitchOptions(AdultOptionsValues&) override { return false; }
        void ShowProgress() override { ++shown; }
        int shown = 0;
    } actions;
    AdultOptionsValues values;
    AdultOptionsDialog dialog(values, actions);
    test::ControlRecord controls;
    dialog.OnMenu(controls, options_id::kMenuProgress);
    EXPECT_EQ(actions.shown, 1);
    // No end was recorded, so opening Progress does not close the options dialog.
    EXPECT_TRUE(controls.ended.empty()) << "the options stay open";
}

}  // namespace
