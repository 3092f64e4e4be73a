// SPDX-License-Identifier: GPL-3.0-or-later
// What the adults read: the summary of a child's record (per set, per day, the
// first-try rates), the CSV rows and the HTML page, with whatever a record holds
// escaped for the format.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>

#include "progress/ProgressReport.h"
#include "progress/ProgressSummary.h"
#include "tests/progress/ProgressFixture.h"

namespace {

using progress::Outcome;
using progtest::Puzzle;

constexpr int64_t kDay = 86'400'000;
// 2025-12-06 05:46:40 UTC.
constexpr int64_t kNow = 1'765'000'000'000;

// Pins TZ to UTC for each test so dates and ISO times do not depend on the machine, and restores
// the old value afterwards. tzset makes the C library reread TZ after each change.
class UtcTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        if (tz) savedTz_ = tz;
        hadTz_ = tz != nullptr;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    void TearDown() override {
        if (hadTz_) ::setenv("TZ", savedTz_.c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::string savedTz_;
    bool hadTz_ = false;
};

// Places a puzzle at a start time in milliseconds with a length in whole seconds.
progress::PuzzleEntry At(progress::PuzzleEntry e, int64_t started, int seconds) {
    e.startedMs = started;
    e.endedMs = started + seconds * 1000;
    return e;
}

// Every child gets the same standing: set 0 at {3, 0} and set 1 at {2, 1}. The summaries read each
// set's current level from the first member.
progress::ChildRecord Child(const std::string& name, std::vector<progress::PuzzleEntry> puzzles) {
    progress::ChildRecord c;
    c.name = name;
    c.puzzles = std::move(puzzles);
    progress::Standing s;
    s.sets[0] = {3, 0};
    s.sets[1] = {2, 1};
    c.standing = s;
    return c;
}

using SummaryTest = UtcTest;

// Set 0 has two solved go-to puzzles. One has no wrong press, so it counts as a first try; the
// other has two, which also gives it the fixture's hint. Its 30, 50 and 20 s sum to 100 000 ms.
// The abandoned puzzle counts neither as solved nor in the route rate, so route holds only the set
// 1 puzzle, solved after a wrong press: 0 %.
TEST_F(SummaryTest, SetsCountSolvedFirstTryHintsAndTimeAndTheLevelNow) {
    const progress::ChildRecord c = Child("A", {
                                                   At(Puzzle(0, 1, 0, 0), kNow - 3 * kDay, 30),
                                                   At(Puzzle(0, 1, 0, 2), kNow - 3 * kDay + 60'000, 50),
                                                   At(Puzzle(0, 2, 1, 0, Outcome::Left), kNow - kDay, 20),
                                                   At(Puzzle(1, 1, 1, 1), kNow - kDay + 60'000, 40),
                                               });
    const progress::ChildSummary s = progress::Summarise(c, kNow);
    EXPECT_EQ(s.sets[0].solved, 2);
    EXPECT_EQ(s.sets[0].firstTry, 1);
    EXPECT_EQ(s.sets[0].hints, 1);
    EXPECT_EQ(s.sets[0].playedMs, 100'000) << "an abandoned puzzle's time counts as played";
    EXPECT_EQ(s.sets[0].level, 3);
    EXPECT_EQ(s.sets[1].solved, 1);
    EXPECT_EQ(s.sets[1].firstTry, 0);
    EXPECT_EQ(s.sets[1].level, 2);
    EXPECT_EQ(s.solved, 3);
    EXPECT_EQ(s.daysPlayed, 2);
    EXPECT_EQ(s.goTo.solved, 2);
    EXPECT_EQ(s.goTo.Percent(), 50);
    EXPECT_EQ(s.route.solved, 1);
    EXPECT_EQ(s.route.Percent(), 0);
}

// The chart covers the fourteen days up to and including the day of kNow. A puzzle 13 days back
// opens it, and one a second after kNow still falls on its last day. daysPlayed counts every day
// with play, the one 20 days back too, hence 3, while the chart's 3 solved puzzles span two days.
TEST_F(SummaryTest, TheChartHoldsTheLastFourteenDaysEndingToday) {
    const progress::ChildRecord c = Child("A", {
                                                   At(Puzzle(0, 1, 0, 0), kNow - 20 * kDay, 30),  // too old
                                                   At(Puzzle(0, 1, 0, 0), kNow - 13 * kDay, 30),  // the first day
                                                   At(Puzzle(0, 1, 0, 1), kNow, 30),
                                                   At(Puzzle(0, 1, 0, 0), kNow + 1000, 30),
                                               });
    const progress::ChildSummary s = progress::Summarise(c, kNow);
    ASSERT_EQ(s.lastDays.size(), 14u);
    EXPECT_EQ(s.lastDays.front().date, "2025-11-23");
    EXPECT_EQ(s.lastDays.back().date, "2025-12-06");
    EXPECT_EQ(s.lastDays.front().solved, 1);
    EXPECT_EQ(s.lastDays.back().solved, 2);
    EXPECT_EQ(s.lastDays.back().firstTry, 1);
    int inChart = 0;
    for (const auto& d : s.lastDays) inChart += d.solved;
    EXPECT_EQ(inChart, 3);
    EXPECT_EQ(s.daysPlayed, 3);
}

// A rate with no puzzles has no percent and reports -1, and two of three rounds to 67. Durations
// under a minute are whole seconds and those under an hour whole minutes, both cut down. Longer
// ones are hours with two-digit minutes: 5 460 000 ms is 91 min, so 1 h 31 min.
TEST(ProgressFormat, RatesDurationsAndTimes) {
    EXPECT_EQ(progress::Rate{}.Percent(), -1);
    EXPECT_EQ((progress::Rate{3, 2}.Percent()), 67);
    const std::pair<int64_t, const char*> durations[] = {
        {0, "0 s"}, {59'999, "59 s"}, {60'000, "1 min"}, {3'599'000, "59 min"}, {3'600'000, "1 h 00 min"},
        {5'460'000, "1 h 31 min"}};
    for (const auto& [ms, text] : durations) EXPECT_EQ(progress::Duration(ms), text) << ms;
}

using CsvTest = UtcTest;

// One header, then one row per puzzle, children in order. Traced on Ann's first row: set 0 is
// written A, kind 0 is go-to, category is 1 + set, goal is 3 + level = 5, and seconds are end
// minus start. The walk-switched puzzle writes 0 under solved. With TZ at UTC every time carries
// +00:00.
TEST_F(CsvTest, OneRowAPuzzleUnderTheHeaderWithIsoTimes) {
    progress::ReportInput input;
    input.children.push_back(Child("Ann", {At(Puzzle(0, 2, 0, 0), kNow, 42), At(Puzzle(1, 1, 1, 3, Outcome::WalkSwitched), kNow + 60'000, 7)}));
    input.children.push_back(Child("Ben", {At(Puzzle(0, 1, 1, 1), kNow, 9)}));
    std::istringstream csv(progress::CsvReport(input));
    std::vector<std::string> lines;
    for (std::string line; std::getline(csv, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0],
              "child,started,ended,set,level,kind,category,goal_kind,goal,right_presses,wrong_presses,hints,solved,"
              "outcome,seconds");
    EXPECT_EQ(lines[1], "Ann,2025-12-06T05:46:40+00:00,2025-12-06T05:47:22+00:00,A,2,go-to,1,0,5,4,0,0,1,solved,42");
    EXPECT_EQ(lines[2],
              "Ann,2025-12-06T05:47:40+00:00,2025-12-06T05:47:47+00:00,B,1,route,2,0,4,4,3,1,0,walk-switched,7");
    EXPECT_EQ(lines[3], "Ben,2025-12-06T05:46:40+00:00,2025-12-06T05:46:49+00:00,A,1,route,1,0,4,4,1,0,1,solved,9");
}

// Fields holding a comma, quote or newline are quoted, with inner quotes doubled. A leading =, +,
// - or @ gets an apostrophe so a spreadsheet shows the field as text instead of evaluating it.
// When both apply, the apostrophe sits inside the quotes.
TEST(CsvField, TextIsQuotedWhereNeededAndFormulasAreMadeText) {
    const std::pair<const char*, const char*> cases[] = {
        {"Ann", "Ann"},
        {"Smith, Ann", "\"Smith, Ann\""},
        {"Ann \"Nan\" Lee", "\"Ann \"\"Nan\"\" Lee\""},
        {"two\nlines", "\"two\nlines\""},
        {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+1", "'+1"},
        {"-2", "'-2"},
        {"@sum", "'@sum"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(progress::CsvField(in), out) << in;
}

// An empty name is shown as (no name). A repeated name keeps its plain form the first time, then
// takes its count, (2) and (3), in order of appearance.
TEST(ShownNames, EmptyNamesAndNamesMetAgainAreToldApart) {
    std::vector<progress::ChildRecord> children(5);
    children[0].name = "Ann";
    children[1].name = "";
    children[2].name = "Ann";
    children[3].name = "Ben";
    children[4].name = "Ann";
    EXPECT_EQ(progress::ShownNames(children),
              (std::vector<std::string>{"Ann", "(no name)", "Ann (2)", "Ben", "Ann (3)"}));
}

using HtmlTest = UtcTest;

size_t Count(const std::string& text, const std::string& what) { return test::Occurrences(text, what); }

// The child's name and the skipped file's text are escaped, so none of their tags survive. Each
// child section carries one svg chart, and the page-break style is present.
TEST_F(HtmlTest, OnePageWithTheClassTableASectionPerChildAndTheSkippedNamed) {
    progress::ReportInput input;
    input.children.push_back(Child("Ann", {At(Puzzle(0, 2, 0, 0), kNow, 42)}));
    input.children.push_back(Child("<b>Tom</b> & \"Jo\"", {At(Puzzle(1, 1, 1, 2), kNow - kDay, 30)}));
    input.skipped.push_back("/class/c3: damaged <file>");
    const std::string html = progress::HtmlReport(input, kNow);
    EXPECT_EQ(Count(html, "<section class=\"child\">"), 2u);
    EXPECT_EQ(Count(html, "<svg"), 2u) << "a chart a child";
    EXPECT_NE(html.find("&lt;b&gt;Tom&lt;/b&gt; &amp; &quot;Jo&quot;"), std::string::npos);
    EXPECT_EQ(html.find("<b>Tom"), std::string::npos);
    EXPECT_NE(html.find("/class/c3: damaged &lt;file&gt;"), std::string::npos);
    EXPECT_NE(html.find("break-before:page"), std::string::npos);
    // Self-contained: nothing to fetch and nothing to run.
    for (const char* outside : {"<script", "src=", "href=", "url(", "@import", "<link", "<iframe", "onload="})
        EXPECT_EQ(html.find(outside), std::string::npos) << outside;
}

// Ann's two go-to puzzles, one of them solved with no wrong press, give 50 %. Her one route
// puzzle, solved first time, gives 100 %.
TEST_F(HtmlTest, TheClassTableRowsHoldEachChildsFigures) {
    progress::ReportInput input;
    input.children.push_back(Child("Ann", {At(Puzzle(0, 2, 0, 0), kNow, 42), At(Puzzle(0, 2, 0, 1), kNow, 42),
                                           At(Puzzle(1, 2, 1, 0), kNow - kDay, 42)}));
    const std::string html = progress::HtmlReport(input, kNow);
    EXPECT_NE(html.find("<tr><td>Ann</td><td>2</td><td>3</td><td>50%</td><td>100%</td><td>3</td><td>2</td></tr>"),
              std::string::npos)
        << html.substr(0, 2000);
}

}  // namespace
