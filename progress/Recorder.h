// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the activity tells the progress record, and what it asks of it. The
// activity reaches it through the call interface (VtrProgress); it stamps the
// times itself, so the activity needs no clock of the wall.

#include <optional>
#include <string_view>

#include "progress/ProgressTypes.h"

namespace progress {

class IRecorder {
public:
    virtual ~IRecorder() = default;

    // A walk took the stage (the module was entered, or the child switched walks).
    virtual void VisitStarted(std::string_view walk) = 0;
    // The walk left the stage; marbles collected in it (free walk).
    virtual void VisitEnded(int marbles) = 0;
    // A guided puzzle was laid out: its start time is now.
    virtual void PuzzleStarted() = 0;
    // The puzzle ended; entry's times are filled in here. A solved puzzle and where
    // the sets stand after it are kept together: both or neither.
    virtual void PuzzleEnded(PuzzleEntry entry, const Standing& standing) = 0;
    // Where the sets stand as guided walk is left (for the rest of the run).
    virtual void Remember(const Standing& standing) = 0;
    // Where the sets stood when this child last played; nothing for a new child.
    virtual std::optional<Standing> Recall() = 0;
};

}  // namespace progress
