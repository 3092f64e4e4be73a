// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress database of one child: an SQLite file beside the child's preference
// file, in write-ahead-log mode, its layout in docs/progress.md. Every finished
// puzzle is one transaction together with where the sets stand after it, so a kill
// at any moment loses at most the puzzle being played. A second copy of the title
// waits for the first's short transactions (busy timeout); on a network folder,
// where the log's shared memory cannot be trusted, the first copy holds the file
// for itself and a second one plays without recording. A damaged file is moved
// aside under a dated name and a new one started.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "progress/ProgressTypes.h"
#include "progress/Sqlite.h"

namespace progress {

// The layout's version, kept in the file's user_version.
inline constexpr int kSchemaVersion = 1;

// The database's file name beside a preference file of the title with this grade code.
std::string DatabaseFileName(std::string_view gradeCode);

// What a failed SQLite call means for the title.
enum class Failure { None, Busy, Damaged, Unwritable, Full, Newer, Other };
Failure Classify(int code);

struct OpenedStore;

class ProgressStore {
public:
    struct Options {
        // Milliseconds a write waits for another copy's transaction.
        int busyMilliseconds = 3000;
        // Holds the file for this copy alone (a network folder).
        bool exclusive = false;
        // Limits the file to this many pages (a test's full disk); 0 none.
        int64_t maxPages = 0;
    };

    // Opens the file at path, creating it when missing; writes the child's name.
    // nowMs dates a damaged file's new name.
    static OpenedStore Open(const std::string& path, const std::string& childName, int64_t nowMs, const Options& options);

    ProgressStore(ProgressStore&&) noexcept = default;
    ProgressStore& operator=(ProgressStore&&) noexcept = default;

    // Each answers SQLite's result code (SQLITE_OK = 0 on success); on a failure
    // nothing of the call stays in the file.
    int StartVisit(int64_t startedMs, const std::string& walk, int64_t* visitId);
    int EndVisit(int64_t visitId, int64_t endedMs, int marbles);
    // A solved puzzle writes where the sets stand after it in the same transaction.
    int WritePuzzle(const PuzzleEntry& entry, std::optional<int64_t> visitId, const Standing& standing);
    // Where the sets stood at the last write; nothing when none was written yet.
    std::optional<Standing> ReadStanding();

    const std::string& Path() const { return path_; }

private:
    ProgressStore(Database db, std::string path) : db_(std::move(db)), path_(std::move(path)) {}
    int WriteStandingRows(const Standing& standing);
    // Runs body inside BEGIN IMMEDIATE ... COMMIT; rolls back on a failure.
    template <typename Body>
    int Transaction(Body body);

    Database db_;
    std::string path_;
};

// What opening a store gave: the store, or why there is none.
struct OpenedStore {
    std::optional<ProgressStore> store;
    Failure failure = Failure::None;
    // Where a damaged file was moved (then store holds the new one).
    std::string movedTo;
    std::string detail;
};

// The dated name a damaged file at path is moved to ("NAME.damaged-YYYYMMDD-HHMMSS").
std::string DamagedName(const std::string& path, int64_t nowMs);

// Whether a folder lies on a network file system (NFS, SMB/CIFS and the like).
bool OnNetworkFileSystem(const std::string& folder);

}  // namespace progress
