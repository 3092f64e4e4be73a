// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/ProgressStore.h"

#include <sqlite3.h>
#include <sys/vfs.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

namespace progress {

namespace {

// Every statement uses IF NOT EXISTS, so CreateSchema can run this on each open, whether the file
// is new or old. The CHECK on child.id allows only one child row. Standing and recent_goals are
// keyed by set and place, so INSERT OR REPLACE overwrites a row instead of adding one.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS child("
    " id INTEGER PRIMARY KEY CHECK (id = 1), name TEXT NOT NULL, updated INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS visits("
    " id INTEGER PRIMARY KEY, started INTEGER NOT NULL, ended INTEGER, walk TEXT NOT NULL,"
    " marbles INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS puzzles("
    " id INTEGER PRIMARY KEY, visit INTEGER REFERENCES visits(id), started INTEGER NOT NULL,"
    " ended INTEGER NOT NULL, set_index INTEGER NOT NULL, level INTEGER NOT NULL, layout INTEGER NOT NULL,"
    " kind TEXT NOT NULL, category INTEGER NOT NULL, goal_kind INTEGER NOT NULL, goal INTEGER NOT NULL,"
    " right_presses INTEGER NOT NULL, wrong_presses INTEGER NOT NULL, hints INTEGER NOT NULL,"
    " solved INTEGER NOT NULL, outcome TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS puzzles_started ON puzzles(started);"
    "CREATE TABLE IF NOT EXISTS standing("
    " set_index INTEGER PRIMARY KEY, level INTEGER NOT NULL, streak INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS recent_goals(place INTEGER PRIMARY KEY, goal INTEGER NOT NULL);";

// Filesystem magic numbers of the network file systems statfs reports.
constexpr long kNetworkMagics[] = {
    0x6969,      // NFS
    0xFF534D42,  // CIFS
    0xFE534D42,  // SMB2
    0x517B,      // SMB
    0x564C,      // NCP
    0x65735546,  // FUSE (sshfs and friends)
    0x73757245,  // CODA
    0x5346414F,  // AFS
};

// The file's check, its layout version and its mode; the failure when one is wrong.
Failure Prepare(Database& db, const ProgressStore::Options& options, std::string* detail) {
    sqlite3_busy_timeout(db.Handle(), options.busyMilliseconds);
    int code = SQLITE_OK;
    // Exclusive locking is asked for before anything reads the file, so the reads below already
    // run under it.
    if (options.exclusive) code = db.Execute("PRAGMA locking_mode=EXCLUSIVE;");
    if (code == SQLITE_OK && options.maxPages > 0) {
        const std::string sql = "PRAGMA max_page_count=" + std::to_string(options.maxPages) + ";";
        code = db.Execute(sql.c_str());
    }
    // quick_check answers a single "ok" row for a sound file. Otherwise its first row describes
    // the first problem found, and that text becomes the detail.
    Statement check = db.Prepare("PRAGMA quick_check;", &code);
    if (!check.Valid()) return *detail = db.LastError(), Classify(code);
    code = check.Step();
    if (code != SQLITE_ROW) return *detail = db.LastError(), Classify(code);
    if (check.Text(0) != "ok") return *detail = check.Text(0), Failure::Damaged;
    check = Statement();
    const std::optional<int64_t> version = db.QueryInteger("PRAGMA user_version;");
    if (!version) return *detail = db.LastError(), Failure::Damaged;
    // Versions up to kSchemaVersion are accepted. A file with a higher version is refused as Newer
    // and left untouched.
    if (*version > kSchemaVersion) return *detail = "layout version " + std::to_string(*version), Failure::Newer;
    const std::optional<std::string> mode = db.QueryText("PRAGMA journal_mode=WAL;");
    if (!mode || *mode != "wal") return *detail = db.LastError(), Classify(SQLITE_BUSY);
    code = db.Execute("PRAGMA synchronous=FULL;");
    // With foreign keys on, puzzles.visit must name an existing visit or be NULL.
    if (code == SQLITE_OK) code = db.Execute("PRAGMA foreign_keys=ON;");
    if (code != SQLITE_OK) return *detail = db.LastError(), Classify(code);
    return Failure::None;
}

// This runs on every open inside one immediate transaction. It writes the layout version and
// rewrites the single child row with the current name and nowMs.
int CreateSchema(Database& db, const std::string& childName, int64_t nowMs) {
    int code = db.Execute("BEGIN IMMEDIATE;");
    if (code != SQLITE_OK) return code;
    code = db.Execute(kSchema);
    if (code == SQLITE_OK) {
        const std::string version = "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";";
        code = db.Execute(version.c_str());
    }
    if (code == SQLITE_OK) {
        Statement name = db.Prepare("INSERT OR REPLACE INTO child(id, name, updated) VALUES (1, ?1, ?2);", &code);
        if (name.Valid()) {
            name.Bind(1, childName);
            name.Bind(2, nowMs);
            // On any result other than SQLITE_DONE the connection's own error code is returned
            // instead.
            code = name.Step() == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db.Handle());
        }
    }
    if (code == SQLITE_OK) code = db.Execute("COMMIT;");
    // Any failure after BEGIN, including a failed COMMIT, is rolled back.
    if (code != SQLITE_OK) db.Execute("ROLLBACK;");
    return code;
}

// Moves the file and its log aside; the name it was moved to, empty on failure.
std::string MoveAside(const std::string& path, int64_t nowMs) {
    // The main file moves first. If it cannot be renamed, nothing else moves and an empty name is
    // returned. The -wal and -shm files follow under the same new name, and failures on them are
    // ignored.
    const std::string target = DamagedName(path, nowMs);
    std::error_code error;
    std::filesystem::rename(path, target, error);
    if (error) return {};
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (std::filesystem::exists(path + suffix, ignored)) std::filesystem::rename(path + suffix, target + suffix, ignored);
    }
    return target;
}

// *out is written only when opening, the checks and the schema all succeed. On any failure it is
// left as it was.
OpenedStore OpenOnce(const std::string& path, const std::string& childName, int64_t nowMs,
                               const ProgressStore::Options& options, Database* out) {
    OpenedStore result;
    Database db;
    int code = db.Open(path, Database::Mode::ReadWrite);
    if (code != SQLITE_OK) {
        result.failure = Classify(code);
        result.detail = ResultText(code);
        return result;
    }
    result.failure = Prepare(db, options, &result.detail);
    if (result.failure != Failure::None) return result;
    code = CreateSchema(db, childName, nowMs);
    if (code != SQLITE_OK) {
        result.failure = Classify(code);
        result.detail = db.LastError();
        return result;
    }
    *out = std::move(db);
    return result;
}

}  // namespace

// For example, grade code "abc" gives "abc-progress.sqlite".
std::string DatabaseFileName(std::string_view gradeCode) { return std::string(gradeCode) + "-progress.sqlite"; }

Failure Classify(int code) {
    // Masking with 0xFF reduces an extended SQLite result code to its primary code. For example,
    // SQLITE_BUSY_SNAPSHOT counts as SQLITE_BUSY.
    switch (code & 0xFF) {
        case SQLITE_OK:
        case SQLITE_DONE:
        case SQLITE_ROW:
            return Failure::None;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Failure::Busy;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return Failure::Damaged;
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return Failure::Unwritable;
        case SQLITE_FULL:
            return Failure::Full;
        default:
            return Failure::Other;
    }
}

// The stamp uses UTC, not local time. When NAME.damaged-STAMP already exists, the loop tries "-2",
// "-3" and so on until it finds a free name.
std::string DamagedName(const std::string& path, int64_t nowMs) {
    const std::time_t seconds = static_cast<std::time_t>(nowMs / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::string name = path + ".damaged-" + stamp;
    // A second damaged file in the same second gets a number of its own.
    std::error_code ignored;
    for (int n = 2; std::filesystem::exists(name, ignored); ++n) name = path + ".damaged-" + stamp + "-" + std::to_string(n);
    return name;
}

bool OnNetworkFileSystem(const std::string& folder) {
    struct statfs info {};
    // A folder statfs cannot read is treated as local.
    if (statfs(folder.c_str(), &info) != 0) return false;
    for (long magic : kNetworkMagics) {
        // f_type is cut to its low 32 bits before comparing. That way values such as 0xFF534D42
        // still match when f_type is a signed type that holds them as negative.
        if (static_cast<long>(static_cast<uint32_t>(info.f_type)) == magic) return true;
    }
    return false;
}

// Only Damaged leads to moving the file aside and one retry. If the move fails, the Damaged result
// is returned with no store. After a move, movedTo is set whatever the retry gives. A successful
// retry keeps the first attempt's reason in detail.
OpenedStore ProgressStore::Open(const std::string& path, const std::string& childName, int64_t nowMs,
                                          const Options& options) {
    Database db;
    OpenedStore result = OpenOnce(path, childName, nowMs, options, &db);
    if (result.failure == Failure::Damaged) {
        const std::string why = result.detail;
        const std::string movedTo = MoveAside(path, nowMs);
        if (movedTo.empty()) return result;
        result = OpenOnce(path, childName, nowMs, options, &db);
        result.movedTo = movedTo;
        if (result.failure == Failure::None) result.detail = why;
    }
    if (result.failure == Failure::None) result.store = ProgressStore(std::move(db), path);
    return result;
}

template <typename Body>
int ProgressStore::Transaction(Body body) {
    // BEGIN IMMEDIATE takes the write lock at the start, so waiting for another copy happens
    // before any change is made.
    int code = db_.Execute("BEGIN IMMEDIATE;");
    if (code != SQLITE_OK) return code;
    code = body();
    if (code == SQLITE_OK) code = db_.Execute("COMMIT;");
    if (code != SQLITE_OK) db_.Execute("ROLLBACK;");
    return code;
}

// The new visit has ended as NULL and marbles as 0 until EndVisit fills them in.
int ProgressStore::StartVisit(int64_t startedMs, const std::string& walk, int64_t* visitId) {
    return Transaction([&] {
        int code = SQLITE_OK;
        Statement s = db_.Prepare("INSERT INTO visits(started, walk) VALUES (?1, ?2);", &code);
        if (!s.Valid()) return code;
        s.Bind(1, startedMs);
        s.Bind(2, walk);
        if (s.Step() != SQLITE_DONE) return sqlite3_errcode(db_.Handle());
        *visitId = db_.LastRowId();
        return SQLITE_OK;
    });
}

int ProgressStore::EndVisit(int64_t visitId, int64_t endedMs, int marbles) {
    return Transaction([&] {
        int code = SQLITE_OK;
        // An unknown visitId updates no row, yet the step still ends in SQLITE_DONE and the call
        // answers SQLITE_OK.
        Statement s = db_.Prepare("UPDATE visits SET ended = ?1, marbles = ?2 WHERE id = ?3;", &code);
        if (!s.Valid()) return code;
        s.Bind(1, endedMs);
        s.Bind(2, int64_t{marbles});
        s.Bind(3, visitId);
        return s.Step() == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_.Handle());
    });
}

int ProgressStore::WritePuzzle(const PuzzleEntry& e, std::optional<int64_t> visitId, const Standing& standing) {
    return Transaction([&] {
        int code = SQLITE_OK;
        Statement s = db_.Prepare(
            "INSERT INTO puzzles(visit, started, ended, set_index, level, layout, kind, category, goal_kind, goal,"
            " right_presses, wrong_presses, hints, solved, outcome)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15);",
            &code);
        if (!s.Valid()) return code;
        // Without a visit, ?1 stays unbound, which stores NULL in the nullable visit column.
        if (visitId) s.Bind(1, *visitId);
        const int64_t numbers[] = {e.startedMs, e.endedMs, e.set, e.level, e.layout};
        // The parameters ?2 to ?6 take started, ended, set_index, level and layout, in the order
        // the INSERT names them.
        for (int i = 0; i < 5; ++i) s.Bind(2 + i, numbers[i]);
        s.Bind(7, KindName(e.type));
        const int64_t more[] = {e.category, e.goalKind, e.goal, e.rightPresses, e.wrongPresses, e.hints,
                                e.outcome == Outcome::Solved ? 1 : 0};
        // The parameters ?8 to ?14 take category through hints, then solved stored as 1 or 0.
        for (int i = 0; i < 7; ++i) s.Bind(8 + i, more[i]);
        s.Bind(15, OutcomeName(e.outcome));
        if (s.Step() != SQLITE_DONE) return sqlite3_errcode(db_.Handle());
        // The sets stand where a solved puzzle left them; a puzzle left unsolved
        // moves no level.
        return e.outcome == Outcome::Solved ? WriteStandingRows(standing) : SQLITE_OK;
    });
}

// This runs inside the caller's transaction, so a failed row rolls back the puzzle too. Each
// prepared statement is reused, with Reset between rows.
int ProgressStore::WriteStandingRows(const Standing& standing) {
    int code = SQLITE_OK;
    Statement set = db_.Prepare("INSERT OR REPLACE INTO standing(set_index, level, streak) VALUES (?1, ?2, ?3);", &code);
    if (!set.Valid()) return code;
    for (size_t i = 0; i < standing.sets.size(); ++i) {
        set.Bind(1, static_cast<int64_t>(i));
        set.Bind(2, int64_t{standing.sets[i].level});
        set.Bind(3, int64_t{standing.sets[i].streak});
        if (set.Step() != SQLITE_DONE) return sqlite3_errcode(db_.Handle());
        set.Reset();
    }
    Statement goal = db_.Prepare("INSERT OR REPLACE INTO recent_goals(place, goal) VALUES (?1, ?2);", &code);
    if (!goal.Valid()) return code;
    for (size_t i = 0; i < standing.recentGoals.size(); ++i) {
        goal.Bind(1, static_cast<int64_t>(i));
        goal.Bind(2, int64_t{standing.recentGoals[i]});
        if (goal.Step() != SQLITE_DONE) return sqlite3_errcode(db_.Handle());
        goal.Reset();
    }
    return SQLITE_OK;
}

std::optional<Standing> ProgressStore::ReadStanding() {
    Statement sets = db_.Prepare("SELECT set_index, level, streak FROM standing;");
    if (!sets.Valid()) return std::nullopt;
    Standing standing;
    bool any = false;
    while (sets.Step() == SQLITE_ROW) {
        const int64_t i = sets.Integer(0);
        // Rows whose set_index lies outside 0 to kSets − 1 are skipped, and sets without a row
        // keep Standing's defaults.
        if (i < 0 || i >= static_cast<int64_t>(kSets)) continue;
        standing.sets[static_cast<size_t>(i)] = {static_cast<int16_t>(sets.Integer(1)), static_cast<int16_t>(sets.Integer(2))};
        any = true;
    }
    Statement goals = db_.Prepare("SELECT place, goal FROM recent_goals;");
    while (goals.Valid() && goals.Step() == SQLITE_ROW) {
        const int64_t i = goals.Integer(0);
        if (i >= 0 && i < static_cast<int64_t>(kRecentGoals)) standing.recentGoals[static_cast<size_t>(i)] = static_cast<int16_t>(goals.Integer(1));
    }
    // The result is empty when no valid set row exists, even if goal rows were read.
    if (!any) return std::nullopt;
    return standing;
}

}  // namespace progress
