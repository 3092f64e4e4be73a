// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/ProgressReader.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <limits>

#include "progress/ProgressStore.h"
#include "progress/Sqlite.h"

namespace progress {

namespace {

// Clamps instead of wrapping: 40000 becomes 32767 and -40000 becomes -32768.
int16_t Small(int64_t value) {
    return static_cast<int16_t>(std::clamp<int64_t>(value, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

// Negative counts become 0, and anything above a million becomes 1,000,000.
int32_t Count(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, 0, 1'000'000)); }

std::string Problem(Database& db, int code) {
    switch (Classify(code)) {
        case Failure::Damaged:
            return "damaged (" + db.LastError() + ")";
        case Failure::Busy:
            return "locked by a copy of the title that is running";
        default:
            // Uses the database's own message only when it is open; otherwise the text of the
            // result code.
            return "cannot be read (" + (db.IsOpen() ? db.LastError() : ResultText(code)) + ")";
    }
}

// The file's check and layout version; empty when it can be read.
std::string Check(Database& db) {
    int code = SQLITE_OK;
    Statement check = db.Prepare("PRAGMA quick_check;", &code);
    if (!check.Valid()) return Problem(db, code);
    code = check.Step();
    if (code != SQLITE_ROW) return Problem(db, code);
    // quick_check answers a single "ok" for a sound file; otherwise its first row describes the
    // damage.
    if (check.Text(0) != "ok") return "damaged (" + check.Text(0) + ")";
    const std::optional<int64_t> version = db.QueryInteger("PRAGMA user_version;");
    // user_version 0 marks a file that was never given a progress layout.
    if (!version || *version < 1) return "not a progress record";
    if (*version > kSchemaVersion) return "written by a later version of the title (layout " + std::to_string(*version) + ")";
    return {};
}

// Rows are repaired rather than rejected. The result is false when the query cannot be prepared or
// stepping stops on an error instead of SQLITE_DONE.
bool ReadPuzzles(Database& db, ChildRecord* record) {
    Statement s = db.Prepare(
        "SELECT started, ended, set_index, level, layout, kind, category, goal_kind, goal, right_presses,"
        " wrong_presses, hints, outcome FROM puzzles ORDER BY id;");
    if (!s.Valid()) return false;
    int code;
    while ((code = s.Step()) == SQLITE_ROW) {
        PuzzleEntry e;
        e.startedMs = s.Integer(0);
        // An end before the start is raised to the start.
        e.endedMs = std::max(s.Integer(1), e.startedMs);
        e.set = static_cast<int16_t>(std::clamp<int64_t>(s.Integer(2), 0, kSets - 1));
        e.level = Small(s.Integer(3));
        e.layout = Small(s.Integer(4));
        // Only the exact text "go-to" gives 0; any other kind gives 1.
        e.type = s.Text(5) == "go-to" ? 0 : 1;
        e.category = Small(s.Integer(6));
        e.goalKind = Small(s.Integer(7));
        e.goal = Small(s.Integer(8));
        e.rightPresses = Count(s.Integer(9));
        e.wrongPresses = Count(s.Integer(10));
        e.hints = Count(s.Integer(11));
        // An unknown outcome name reads as Left.
        e.outcome = OutcomeNamed(s.Text(12)).value_or(Outcome::Left);
        record->puzzles.push_back(e);
    }
    return code == SQLITE_DONE;
}

bool ReadVisits(Database& db, ChildRecord* record) {
    Statement s = db.Prepare("SELECT started, ended, walk, marbles FROM visits ORDER BY id;");
    if (!s.Valid()) return false;
    int code;
    while ((code = s.Step()) == SQLITE_ROW) {
        VisitEntry v;
        v.startedMs = s.Integer(0);
        // A visit that never ended has a NULL end, which reads as 0.
        v.endedMs = s.Null(1) ? 0 : s.Integer(1);
        v.walk = s.Text(2);
        v.marbles = Count(s.Integer(3));
        record->visits.push_back(v);
    }
    return code == SQLITE_DONE;
}

std::optional<Standing> ReadStanding(Database& db) {
    Statement s = db.Prepare("SELECT set_index, level, streak FROM standing;");
    if (!s.Valid()) return std::nullopt;
    Standing standing;
    bool any = false;
    while (s.Step() == SQLITE_ROW) {
        const int64_t i = s.Integer(0);
        // Rows with a set index outside 0..kSets-1 are skipped. Sets with no row keep Standing's
        // defaults.
        if (i < 0 || i >= static_cast<int64_t>(kSets)) continue;
        standing.sets[static_cast<size_t>(i)] = {Small(s.Integer(1)), Small(s.Integer(2))};
        any = true;
    }
    // A table with no usable row gives no standing, just as a failed prepare does.
    if (!any) return std::nullopt;
    return standing;
}

}  // namespace

ReadResult ReadRecord(const std::string& path) {
    ReadResult result;
    std::error_code error;
    // A missing path or a folder gives "no progress record". The error code keeps the check from
    // throwing.
    if (!std::filesystem::is_regular_file(path, error)) {
        result.problem = "no progress record";
        return result;
    }
    Database db;
    int code = db.Open(path, Database::Mode::ReadOnly);
    if (code == SQLITE_OK) {
        // Waits up to 2000 ms for a copy that is writing before the file counts as busy.
        sqlite3_busy_timeout(db.Handle(), 2000);
        result.problem = Check(db);
    }
    // The prefix test (rfind at 0) retries only open failures and "cannot be read" results.
    // Damaged, busy and newer results stand.
    if (code != SQLITE_OK || result.problem.rfind("cannot be read", 0) == 0) {
        // A folder the reader may not write to: read the file alone.
        code = db.Open(path, Database::Mode::Immutable);
        result.problem = code == SQLITE_OK ? Check(db) : Problem(db, code);
    }
    // Any problem leaves record empty.
    if (!result.problem.empty()) return result;
    ChildRecord record;
    record.path = path;
    // A missing child row gives an empty name.
    record.name = db.QueryText("SELECT name FROM child WHERE id = 1;").value_or("");
    // Puzzles and visits must read to the end, while a missing standing is allowed.
    if (!ReadPuzzles(db, &record) || !ReadVisits(db, &record)) {
        result.problem = "damaged (" + db.LastError() + ")";
        return result;
    }
    record.standing = ReadStanding(db);
    result.record = std::move(record);
    return result;
}

// Looks for fileName in folder, then in subfolders down to depth levels. With depth 2 it finds
// folder/x, folder/a/x and folder/a/b/x, but not folder/a/b/c/x. Errors end the listing quietly
// and keep what was found.
std::vector<std::string> FindRecords(const std::string& folder, const std::string& fileName, int depth) {
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    std::error_code error;
    const fs::path direct = fs::path(folder) / fileName;
    // symlink_status means a link with the file's name is not counted, and link folders are not
    // entered either.
    if (fs::is_regular_file(fs::symlink_status(direct, error))) found.push_back(direct.string());
    if (depth > 0) {
        for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
             !error && it != end; it.increment(error)) {
            if (it->is_directory(error) && !it->is_symlink(error)) {
                std::vector<std::string> below = FindRecords(it->path().string(), fileName, depth - 1);
                found.insert(found.end(), below.begin(), below.end());
            }
        }
    }
    // Sorting the whole list gives paths in one order whatever the directory order was.
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::string> SubFoldersWithout(const std::string& folder, const std::string& fileName) {
    namespace fs = std::filesystem;
    std::vector<std::string> without;
    std::error_code error;
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        // Keeps an immediate subfolder only when no record lies in it or up to two levels below
        // it.
        if (it->is_directory(error) && !it->is_symlink(error) && FindRecords(it->path().string(), fileName, 2).empty())
            without.push_back(it->path().string());
    }
    std::sort(without.begin(), without.end());
    return without;
}

}  // namespace progress
