// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/ProgressLog.h"

#include <sqlite3.h>

namespace progress {

namespace {

// Turns a failed open into one warning line. The detail text is included for a newer, damaged or
// otherwise failed file.
std::string OpenFailure(const OpenedStore& opened, const std::string& path) {
    const std::string record = "the progress record " + path;
    switch (opened.failure) {
        case Failure::Busy:
            return record + " is in use by another copy of the title; playing on without recording";
        case Failure::Newer:
            return record + " was written by a later version of the title (" + opened.detail +
                   "); it is left as it is and the title plays on without recording";
        case Failure::Damaged:
            return record + " is damaged (" + opened.detail + ") and could not be moved aside; playing on without recording";
        case Failure::Full:
            return "the disk holding " + record + " is full; playing on without recording";
        default:
            return "cannot keep " + record + " (" + opened.detail + "); playing on without recording";
    }
}

}  // namespace

// Until Open succeeds, the log keeps the standing in memory only.
ProgressLog::ProgressLog(Clock clock, Warn warn) : clock_(std::move(clock)), warn_(std::move(warn)) {}

ProgressLog::~ProgressLog() {
    // Makes one last try to write the puzzles still queued, such as those held back by a busy
    // file.
    if (store_) WritePending();
}

bool ProgressLog::Open(const std::string& path, const std::string& childName, const ProgressStore::Options& options) {
    OpenedStore opened = ProgressStore::Open(path, childName, clock_(), options);
    // A damaged file that was moved aside and replaced is warned about, but the open still
    // succeeds.
    if (!opened.movedTo.empty() && opened.store) {
        warn_("the progress record " + path + " was damaged (" + opened.detail + "); it was moved to " +
              opened.movedTo + " and a new one started");
    }
    if (!opened.store) {
        warn_(OpenFailure(opened, path));
        return false;
    }
    store_ = std::move(opened.store);
    return true;
}

void ProgressLog::VisitStarted(std::string_view walk) {
    // Cleared before the store check, so a failed or skipped start never leaves puzzles tied to an
    // earlier visit's id.
    visit_.reset();
    if (!store_) return;
    int64_t id = 0;
    const int code = store_->StartVisit(clock_(), std::string(walk), &id);
    if (code == SQLITE_OK) visit_ = id;
    else Failed(code, "a visit");
}

void ProgressLog::VisitEnded(int marbles) {
    if (!store_ || !visit_) return;
    const int code = store_->EndVisit(*visit_, clock_(), marbles);
    // Cleared even when the write fails, so later puzzles are not tied to an ended visit.
    visit_.reset();
    if (code != SQLITE_OK) Failed(code, "a visit's end");
}

void ProgressLog::PuzzleStarted() { puzzleStartedMs_ = clock_(); }

void ProgressLog::PuzzleEnded(PuzzleEntry entry, const Standing& standing) {
    // Kept before the store check, so Recall works with no file.
    standing_ = standing;
    if (!store_) return;
    // The start time is the last PuzzleStarted's, or 0 if it was never called; the end time is
    // now.
    entry.startedMs = puzzleStartedMs_;
    entry.endedMs = clock_();
    // Goes behind any puzzles held back earlier, so rows are written in order.
    pending_.push_back({entry, visit_, standing});
    WritePending();
}

void ProgressLog::WritePending() {
    // store_ is checked on each pass because Failed may reset it. The loop stops at the first
    // failure, leaving that puzzle and later ones queued.
    while (store_ && !pending_.empty()) {
        const Pending& next = pending_.front();
        const int code = store_->WritePuzzle(next.entry, next.visit, next.standing);
        if (code != SQLITE_OK) {
            Failed(code, "a puzzle");
            return;
        }
        // The entry is removed only after it was written.
        pending_.erase(pending_.begin());
    }
}

void ProgressLog::Remember(const Standing& standing) {
    standing_ = standing;
    // The standing itself is not written here. The call serves as a chance to retry queued
    // puzzles.
    if (store_) WritePending();
}

std::optional<Standing> ProgressLog::Recall() {
    // Reads the file only while memory holds nothing. Once set, memory wins; an empty read is
    // tried again on the next call.
    if (!standing_ && store_) standing_ = store_->ReadStanding();
    return standing_;
}

void ProgressLog::Failed(int code, const char* what) {
    const Failure failure = Classify(code);
    if (failure == Failure::Busy) {
        // Another copy holds the file for longer than the wait: the puzzle waits
        // in memory for the next write.
        if (!saidBusy_) warn_("the progress record " + store_->Path() + " is busy (another copy of the title); " + what + " waits to be written");
        // saidBusy_ is never reset, so a busy file is warned about at most once per log.
        saidBusy_ = true;
        return;
    }
    if (failure == Failure::Full) {
        StopRecording("the disk holding the progress record " + store_->Path() + " is full; playing on without recording");
        return;
    }
    StopRecording("cannot write " + std::string(what) + " to the progress record " + store_->Path() + " (" +
                  ResultText(code) + "); playing on without recording");
}

void ProgressLog::StopRecording(const std::string& why) {
    warn_(why);
    // With the store gone, every later call returns early. Queued puzzles and the visit are
    // dropped, but standing_ stays.
    store_.reset();
    pending_.clear();
    visit_.reset();
}

}  // namespace progress
