// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The recorder the title gives the activity: it stamps the times, writes to the
// child's progress database when one could be opened, and keeps where the sets
// stand in memory too, so that a child's level survives the adult options even
// when nothing can be written. The file holds where the sets stood after the last
// solved puzzle (levels move only then); where they stand as guided walk is left
// is kept for the rest of the run, so that a run that only looked at a puzzle
// leaves the next run's choice of puzzles as it was. Whatever goes wrong with the file (a read-only
// folder, a full disk, a damaged file, a file of a later version, another copy
// holding it) is said once through warn, and the title plays on.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "progress/ProgressStore.h"
#include "progress/Recorder.h"

namespace progress {

class ProgressLog final : public IRecorder {
public:
    // Milliseconds since 1970 (UTC).
    using Clock = std::function<int64_t()>;
    // One line for standard error, without its newline.
    using Warn = std::function<void(const std::string&)>;

    ProgressLog(Clock clock, Warn warn);
    ~ProgressLog() override;

    // Opens the database at path for the child; false (having said why) when the
    // title is to play on without recording.
    bool Open(const std::string& path, const std::string& childName, const ProgressStore::Options& options = {});
    bool Recording() const { return store_.has_value(); }

    void VisitStarted(std::string_view walk) override;
    void VisitEnded(int marbles) override;
    void PuzzleStarted() override;
    void PuzzleEnded(PuzzleEntry entry, const Standing& standing) override;
    void Remember(const Standing& standing) override;
    std::optional<Standing> Recall() override;

private:
    // After a failed write: a busy file keeps the puzzle for the next write; any
    // other failure ends the recording, said once.
    void Failed(int code, const char* what);
    void StopRecording(const std::string& why);
    void WritePending();

    struct Pending {
        PuzzleEntry entry;
        std::optional<int64_t> visit;
        Standing standing;
    };

    Clock clock_;
    Warn warn_;
    std::optional<ProgressStore> store_;
    std::optional<int64_t> visit_;
    int64_t puzzleStartedMs_ = 0;
    std::optional<Standing> standing_;
    std::vector<Pending> pending_;
    bool saidBusy_ = false;
};

}  // namespace progress
