// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Progress..." in the adult options' File menu: the current child's record read
// (never changed) and shown in a dialog of the classic look: per set the level now,
// the puzzles solved, how many at the first try, the hints and the time played, and
// a bar chart of the puzzles solved on each of the last 14 days, the first-try
// ones in green at each bar's foot.

#include <string>

#include "dialog/DialogControls.h"
#include "dialog/DialogTemplate.h"
#include "progress/ProgressReader.h"
#include "shell/options/PrinterSetup.h"

class CVtrEngine;

namespace progress_dialog {
inline constexpr int kChild = 300;
inline constexpr int kNote = 301;
inline constexpr int kCells = 310;  // + 10 * row + column; row 0 the heading
inline constexpr int kColumns = 6;
inline constexpr int kMost = 340;   // the chart's largest value
inline constexpr int kChart = 341;
inline constexpr int kDays = 350;   // + day, oldest first
}  // namespace progress_dialog

DialogTemplate ProgressTemplate();

class ProgressDialog final : public IDialogOwner {
public:
    // record: what was read (or why nothing was); nowMs ends the chart's days.
    ProgressDialog(progress::ReadResult record, std::string childName, int64_t nowMs)
        : record_(std::move(record)), childName_(std::move(childName)), nowMs_(nowMs) {}
    void OnStart(IDialogControls& controls) override;

private:
    progress::ReadResult record_;
    std::string childName_;
    int64_t nowMs_;
};

// Reads the engine's child's record and runs the dialog.
void RunProgressDialog(CVtrEngine& engine, const DialogRunner& run);
