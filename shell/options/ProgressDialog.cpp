// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/options/ProgressDialog.h"

#include "engine/VtrEngine.h"
#include "platform/Platform.h"
#include "progress/ProgressSummary.h"
#include "shell/options/ProgressSetup.h"

using namespace progress_dialog;

namespace {

// One day label is laid out for each day of the summary's chart.
constexpr int kDaysShown = progress::kChartDays;
// Column places in dialog units: left edge and width.
constexpr std::array<std::pair<int, int>, kColumns> kColumnPlaces = {
    {{8, 30}, {40, 38}, {80, 38}, {120, 40}, {162, 28}, {192, 60}}};
// Same order as the cells ShowSets fills for each set.
constexpr const char* kHeadings[kColumns] = {"Set", "Level now", "Solved", "First try", "Hints", "Time played"};
// Starts at x 28 to leave room on its left for the kMost label (8 wide 18).
constexpr DialogUnitRect kChartPlace{28, 70, 224, 74};

ControlTemplate TextAt(int id, DialogUnitRect rect, std::string text = {}) {
    ControlTemplate t;
    t.kind = ControlKind::Text;
    t.id = id;
    t.text = std::move(text);
    t.rect = rect;
    return t;
}

// Dialog text treats '&' as a mnemonic marker, so "Tom & Ann" is written "Tom && Ann" to show the
// ampersand itself.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '&') out += '&';  // a plain '&', not a mnemonic
    }
    return out;
}

// Set n fills row n + 1, as row 0 holds the headings: set 1, column 2 is control 310 + 20 + 2 =
// 332.
void ShowSets(IDialogControls& controls, const progress::ChildSummary& s) {
    for (size_t set = 0; set < progress::kSets; ++set) {
        const progress::SetSummary& row = s.sets[set];
        const std::string cells[kColumns] = {std::string(1, progress::SetLetter(static_cast<int16_t>(set))),
                                             std::to_string(row.level),   std::to_string(row.solved),
                                             std::to_string(row.firstTry), std::to_string(row.hints),
                                             progress::Duration(row.playedMs)};
        for (int c = 0; c < kColumns; ++c) controls.SetText(kCells + 10 * static_cast<int>(set + 1) + c, cells[c]);
    }
}

// Bars and day labels go in the order of lastDays, one label id per day from kDays.
void ShowChart(IDialogControls& controls, const progress::ChildSummary& s) {
    std::vector<ChartBar> bars;
    int most = 0;
    for (size_t d = 0; d < s.lastDays.size(); ++d) {
        bars.push_back({s.lastDays[d].solved, s.lastDays[d].firstTry});
        most = std::max(most, s.lastDays[d].solved);
        // The label is the two characters from position 8 of that day's date string.
        controls.SetText(kDays + static_cast<int>(d), s.lastDays[d].date.substr(8, 2));
    }
    // At least 1, so a chart with no puzzle solved does not show 0 as its top value.
    controls.SetText(kMost, std::to_string(std::max(most, 1)));
    controls.SetBars(kChart, std::move(bars));
}

}  // namespace

DialogTemplate ProgressTemplate() {
    DialogTemplate d;
    d.caption = "Progress";
    d.width = 260;
    d.height = 196;
    d.controls.push_back(TextAt(kChild, {8, 6, 244, 10}));
    // Row 0 gets the headings; rows 1 and 2 start empty for ShowSets to fill.
    for (int row = 0; row < 3; ++row) {
        for (int c = 0; c < kColumns; ++c) {
            const auto [x, w] = kColumnPlaces[static_cast<size_t>(c)];
            d.controls.push_back(TextAt(kCells + 10 * row + c, {x, 22 + 11 * row, w, 10}, row == 0 ? kHeadings[c] : ""));
        }
    }
    // Id -1 for a caption that is never addressed afterwards.
    d.controls.push_back(TextAt(-1, {8, 58, 244, 10}, "Puzzles solved a day, the last 14 days (green: at the first try)"));
    d.controls.push_back(TextAt(kMost, {8, kChartPlace.y, 18, 10}));
    ControlTemplate chart;
    chart.kind = ControlKind::BarChart;
    chart.id = kChart;
    chart.rect = kChartPlace;
    d.controls.push_back(chart);
    // Each day gets an equal slot of the chart's width; with 14 days that is 224 / 14 = 16, and
    // day 0's 12-wide label sits at 28 + 0 + 8 - 5 = 31, centred on its slot, just under the chart
    // at 70 + 74 + 2 = 146.
    const int slot = kChartPlace.width / kDaysShown;
    for (int day = 0; day < kDaysShown; ++day)
        d.controls.push_back(TextAt(kDays + day, {kChartPlace.x + slot * day + slot / 2 - 5, kChartPlace.y + kChartPlace.height + 2, 12, 10}));
    d.controls.push_back(TextAt(kNote, {8, 160, 244, 10}));
    ControlTemplate ok;
    ok.kind = ControlKind::PushButton;
    ok.id = 1;
    ok.text = "OK";
    // Centred: (260 - 56) / 2 = 102.
    ok.rect = {102, 174, 56, 16};
    ok.isDefault = true;
    d.controls.push_back(ok);
    return d;
}

void ProgressDialog::OnStart(IDialogControls& controls) {
    // Names are escaped so an '&' in them shows as typed; an empty name shows "(no name)".
    controls.SetText(kChild, "Child: " + Escaped(childName_.empty() ? "(no name)" : childName_));
    // A missing record is summarised as an empty one, so the table and chart still show, all zero.
    progress::ChildSummary summary = progress::Summarise(record_.record.value_or(progress::ChildRecord{}), nowMs_);
    ShowSets(controls, summary);
    ShowChart(controls, summary);
    // The note explains, in this order of priority, why nothing was read, that nothing is solved
    // yet, or the totals with "day" kept singular for 1.
    if (!record_.record) controls.SetText(kNote, "Nothing recorded yet: " + Escaped(record_.problem) + ".");
    else if (summary.solved == 0) controls.SetText(kNote, "No puzzle solved yet in guided walk.");
    else controls.SetText(kNote, std::to_string(summary.solved) + " puzzles solved on " + std::to_string(summary.daysPlayed) +
                                     (summary.daysPlayed == 1 ? " day." : " days."));
}

void RunProgressDialog(CVtrEngine& engine, const DialogRunner& run) {
    const std::optional<std::string> path = ProgressFilePath(engine);
    progress::ReadResult record;
    // Without a path nothing is read; the problem text alone explains the empty dialog.
    if (path) record = progress::ReadRecord(*path);
    else record.problem = "no folder for the progress record";
    // The name stored in the record wins; the desktop or account name is used only when there is
    // none.
    std::string name = record.record && !record.record->name.empty() ? record.record->name : ChildName(engine);
    // Now() is scaled by 1000, so the dialog's clock is in milliseconds like the record's times.
    ProgressDialog dialog(std::move(record), std::move(name), engine.Platform().files->Now() * 1000);
    // The dialog only shows the record; how it ended is not used.
    run(ProgressTemplate(), dialog);
}
