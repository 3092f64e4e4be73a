// SPDX-License-Identifier: GPL-3.0-or-later
// The progress record: what is written is read back, each puzzle is one
// transaction, and a read-only folder, a full disk, a damaged file, a file of a
// later version and a second copy of the title are each met with one line and
// play that goes on.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "progress/ProgressReader.h"
#include "progress/ProgressStore.h"
#include "progress/Sqlite.h"
#include "tests/progress/ProgressFixture.h"

namespace {

using progress::Outcome;
using progtest::Puzzle;

// Exercises the progress log against a SQLite file at the fixture's Db() path. MakeLog builds a
// log whose clock is the fixture's nowMs and whose one-line messages land in said. Open binds the
// log to a path, and Play drives one puzzle through it with a length in seconds and a standing.
// Once the log is dropped, ReadRecord opens the file again and returns either a record or a
// problem text, which is printed when an assertion fails. Open failures run as parameter cases:
// each expects exactly one line said and play that carries on.
class ProgressLogTest : public progtest::ProgressTest {};

TEST_F(ProgressLogTest, PuzzlesVisitsAndStandingAreReadBackAsWritten) {
    auto log = MakeLog();
    ASSERT_TRUE(log->Open(Db(), "Ada Lovelace"));
    // The log stamps times from the fixture clock, so the expected times below are worked out from
    // this starting value.
    const int64_t visitStart = nowMs;
    log->VisitStarted("guided");
    const auto first = Puzzle(0, 1, 0, 0);
    const auto second = Puzzle(1, 2, 1, 3, Outcome::SetSwitched);
    progress::Standing standing;
    standing.sets[0] = {2, 0};
    standing.sets[1] = {1, -1};
    standing.recentGoals = {5, 4, progress::kNoGoal, progress::kNoGoal};
    progress::Standing later = standing;
    later.sets[1] = {1, -2};
    Play(*log, first, 20, standing);
    Play(*log, second, 40, later);
    // Two marbles are recorded with the visit; the visit's end is whatever the clock reads after
    // both puzzles.
    log->VisitEnded(2);
    const int64_t visitEnd = nowMs;
    // The log is dropped before the record is read, so the reader meets a file with no writer
    // open.
    log.reset();

    const progress::ReadResult read = progress::ReadRecord(Db());
    ASSERT_TRUE(read.record) << read.problem;
    EXPECT_EQ(read.record->name, "Ada Lovelace");
    ASSERT_EQ(read.record->puzzles.size(), 2u);
    auto expectFirst = first;
    expectFirst.startedMs = visitStart;
    // The first puzzle lasted 20 seconds, so it ends 20,000 ms after the visit began.
    expectFirst.endedMs = visitStart + 20'000;
    EXPECT_EQ(read.record->puzzles[0], expectFirst);
    auto expectSecond = second;
    // After the first puzzle the clock has moved on 5 seconds more, so the second puzzle starts at
    // +25,000 and, lasting 40 seconds, ends at +65,000.
    expectSecond.startedMs = visitStart + 25'000;
    expectSecond.endedMs = visitStart + 65'000;
    EXPECT_EQ(read.record->puzzles[1], expectSecond);
    ASSERT_EQ(read.record->visits.size(), 1u);
    EXPECT_EQ(read.record->visits[0].walk, "guided");
    EXPECT_EQ(read.record->visits[0].startedMs, visitStart);
    EXPECT_EQ(read.record->visits[0].endedMs, visitEnd);
    EXPECT_EQ(read.record->visits[0].marbles, 2);
    ASSERT_TRUE(read.record->standing);
    // The second puzzle ended with SetSwitched, so the standing read back is the one given with
    // the first puzzle, not later.
    EXPECT_EQ(read.record->standing->sets, standing.sets) << "where the last solved puzzle left the sets";
    // A run where nothing goes wrong says no line at all.
    EXPECT_TRUE(said.empty());
}

TEST_F(ProgressLogTest, TheFileIsInWriteAheadLogModeAndCarriesItsLayoutVersion) {
    auto log = MakeLog();
    ASSERT_TRUE(log->Open(Db(), "A"));
    log.reset();
    progress::Database db;
    // The file is opened read-only, so these checks cannot change the mode or the version they
    // read.
    ASSERT_EQ(db.Open(Db(), progress::Database::Mode::ReadOnly), SQLITE_OK);
    EXPECT_EQ(db.QueryText("PRAGMA journal_mode;"), "wal");
    EXPECT_EQ(db.QueryInteger("PRAGMA user_version;"), progress::kSchemaVersion);
}

TEST_F(ProgressLogTest, TheNextRunRecallsTheStandingOfTheLastSolvedPuzzleAndThisRunTheLastRemembered) {
    progress::Standing solved;
    solved.sets[0] = {3, 1};
    solved.sets[1] = {2, -1};
    solved.recentGoals = {7, 2, 6, 1};
    progress::Standing left = solved;
    // left shares solved's sets and differs only in its recent goals, so comparing the two tells
    // which one came back.
    left.recentGoals = {5, 7, 2, 6};
    {
        auto log = MakeLog();
        ASSERT_TRUE(log->Open(Db(), "A"));
        EXPECT_FALSE(log->Recall()) << "a new child has nothing to take back";
        Play(*log, Puzzle(0, 3, 0, 0), 30, solved);
        // This puzzle ends with Outcome::Left, so its standing is not the one the next run takes
        // back.
        Play(*log, Puzzle(0, 3, 0, 0, Outcome::Left), 30, left);
        log->Remember(left);
        // Remember only changes what Recall answers in this run; the next run below still gets
        // solved.
        EXPECT_EQ(log->Recall(), left) << "within the run (the adult options) where guided walk was left";
    }
    auto next = MakeLog();
    ASSERT_TRUE(next->Open(Db(), "A"));
    // A new log on the same file recalls the standing of the last solved puzzle, not the
    // Remembered left.
    EXPECT_EQ(next->Recall(), solved);

    // Playing without a file, the standing still comes back after the adult options.
    auto unwritten = MakeLog();
    // This log was never opened: Recall has nothing until Remember keeps a standing in memory.
    EXPECT_EQ(unwritten->Recall(), std::nullopt);
    unwritten->Remember(solved);
    EXPECT_EQ(unwritten->Recall(), solved);
}

// ---- Files that cannot be used ----

struct OpenCase {
    const char* name;
    // Makes the situation; answers the path to open.
    std::function<std::string(progtest::ProgressTest&, const std::string& db)> make;
    // A piece of text that the single line said must contain.
    const char* says;      // in the one line said
    // What Open must answer: true only where a new file is started in place of the unusable one.
    bool recording;        // the title records after all (a new file)
    // When set and the file existed beforehand, its bytes must be the same after the whole run.
    bool keepsTheBytes;    // the file at the path is left as it was
};

class OpenFailureTest : public progtest::ProgressTest, public ::testing::WithParamInterface<OpenCase> {
public:
    using progtest::ProgressTest::Db;
    using progtest::ProgressTest::dir;
};

// Makes a real database holding one table of its own, then stamps it with the given layout
// version; the LaterVersion case passes 7 and expects the log to refuse it as a later version.
std::string WithVersion(const std::string& db, int version) {
    progress::Database raw;
    raw.Open(db, progress::Database::Mode::ReadWrite);
    raw.Execute("CREATE TABLE other(x); INSERT INTO other VALUES (1);");
    const std::string sql = "PRAGMA user_version=" + std::to_string(version) + ";";
    raw.Execute(sql.c_str());
    return db;
}

// A record of a few puzzles whose pages past the first are overwritten.
std::string Damaged(const std::string& db) {
    {
        // A fixed clock and a sink that drops every line, so making the damaged file adds nothing
        // to the test's said.
        progress::ProgressLog log([] { return int64_t{1'000}; }, [](const std::string&) {});
        log.Open(db, "A");
        // Fifty puzzles make the file run past its first page, so there are bytes to overwrite
        // beyond it.
        for (int i = 0; i < 50; ++i) {
            log.PuzzleStarted();
            log.PuzzleEnded(Puzzle(0, 1, 0, i % 3), {});
        }
    }
    std::vector<uint8_t> bytes = test::ReadBytes(db);
    // From 100 bytes into the second 4096-byte page, every seventh byte is replaced; the first
    // page is left as written.
    for (size_t i = 4096 + 100; i < bytes.size(); i += 7) bytes[i] = static_cast<uint8_t>(i * 31);
    test::WriteBytes(db, bytes);
    return db;
}

TEST_P(OpenFailureTest, TheTitleSaysSoOnceAndPlaysOn) {
    const OpenCase& c = GetParam();
    // Each case builds its situation and returns the path the log is to open, which may be
    // somewhere other than Db().
    const std::string path = c.make(*this, Db());
    const bool existed = std::filesystem::exists(path);
    // The ReadOnlyFolder and MissingFolder paths hold no file, so there is nothing to compare
    // afterwards.
    const std::vector<uint8_t> before = existed ? test::ReadBytes(path) : std::vector<uint8_t>{};
    auto log = MakeLog();
    // A short busy wait keeps cases that meet a locked file from stalling the test.
    EXPECT_EQ(log->Open(path, "A", {.busyMilliseconds = 50}), c.recording);
    ASSERT_EQ(said.size(), 1u) << c.name;
    EXPECT_NE(said[0].find(c.says), std::string::npos) << said[0];
    // Play goes on: a puzzle, the standing, a visit; nothing more is said.
    log->VisitStarted("guided");
    Play(*log, Puzzle(0, 1, 0, 0));
    log->Remember({});
    log->VisitEnded(0);
    // The puzzle, the standing and the visit end must add no further line, whether the log is
    // recording or not.
    EXPECT_EQ(said.size(), 1u) << said.back();
    if (c.keepsTheBytes && existed) {
        EXPECT_EQ(test::ReadBytes(path), before);
    }
    if (c.recording) {
        // In the recording cases a fresh file replaced the unusable one and holds just the one
        // puzzle played above.
        const progress::ReadResult read = progress::ReadRecord(path);
        ASSERT_TRUE(read.record) << read.problem;
        EXPECT_EQ(read.record->puzzles.size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, OpenFailureTest,
    ::testing::Values(
        OpenCase{"ReadOnlyFolder",
                 [](progtest::ProgressTest&, const std::string& db) {
                     // root writes into any folder whatever its mode; /proc takes no file from anyone.
                     if (geteuid() == 0) return std::string("/proc/Zozoziv-progress.sqlite");
                     // For any other user, a subfolder with mode 0555 refuses the new file.
                     const std::string folder = std::filesystem::path(db).parent_path().string() + "/ro";
                     std::filesystem::create_directory(folder);
                     ::chmod(folder.c_str(), 0555);
                     return folder + "/Zozoziv-progress.sqlite";
                 },
                 "playing on without recording", false, true},
        OpenCase{"MissingFolder",
                 [](progtest::ProgressTest&, const std::string& db) { return db + ".gone/Zozoziv-progress.sqlite"; },
                 "playing on without recording", false, true},
        OpenCase{"LaterVersion", [](progtest::ProgressTest&, const std::string& db) { return WithVersion(db, 7); },
                 "later version", false, true},
        OpenCase{"NotADatabase",
                 [](progtest::ProgressTest&, const std::string& db) {
                     // Ten thousand bytes that are no database; the log moves them aside and
                     // starts anew, so the path's bytes change.
                     test::WriteBytes(db, test::Pattern(10000));
                     return db;
                 },
                 "moved to", true, false},
        OpenCase{"DamagedPages", [](progtest::ProgressTest&, const std::string& db) { return Damaged(db); }, "moved to",
                 true, false}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

TEST_F(ProgressLogTest, ADamagedFileIsMovedAsideUnderADatedNameWithItsBytes) {
    const std::vector<uint8_t> garbage = test::Pattern(5000, 7);
    test::WriteBytes(Db(), garbage);
    auto log = MakeLog();
    ASSERT_TRUE(log->Open(Db(), "A"));
    // Asked again after the move, DamagedName gives the next free name: the plain dated name is
    // now taken by the moved file, so it answers the same name with -2 added.
    const std::string moved = progress::DamagedName(Db(), nowMs);
    EXPECT_EQ(moved, Db() + ".damaged-20251206-054640-2") << "the name taken is the next one free";
    const std::string taken = Db() + ".damaged-20251206-054640";
    ASSERT_TRUE(std::filesystem::exists(taken));
    EXPECT_EQ(test::ReadBytes(taken), garbage);
    // The one line said names where the damaged bytes went.
    EXPECT_NE(said.at(0).find(taken), std::string::npos) << said[0];
}

TEST_F(ProgressLogTest, AFullDiskEndsTheRecordingWithOneLineAndKeepsThePuzzlesBefore) {
    // The file may not grow past the pages its layout and a few puzzles take.
    auto log = MakeLog();
    // maxPages caps the file's size, so the disk fills after a few puzzles rather than never.
    ASSERT_TRUE(log->Open(Db(), "A", {.maxPages = 12}));
    int written = 0;
    // Loops until recording stops; written counts only the puzzles after which the log was still
    // recording.
    for (int i = 0; i < 2000 && log->Recording(); ++i) {
        Play(*log, Puzzle(0, 1, 0, 0));
        if (log->Recording()) ++written;
    }
    ASSERT_FALSE(log->Recording()) << "the file never filled";
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("is full"), std::string::npos) << said[0];
    Play(*log, Puzzle(0, 1, 0, 0));
    EXPECT_EQ(said.size(), 1u);
    log.reset();
    const progress::ReadResult read = progress::ReadRecord(Db());
    ASSERT_TRUE(read.record) << read.problem;
    // The puzzle whose write found the file full is not in the record, and every puzzle counted
    // before it is.
    EXPECT_EQ(static_cast<int>(read.record->puzzles.size()), written);
}

// ---- Two copies of the title for one child ----

TEST_F(ProgressLogTest, TwoCopiesWritingInTurnKeepEveryPuzzleOfBoth) {
    auto first = MakeLog();
    auto second = MakeLog();
    ASSERT_TRUE(first->Open(Db(), "A"));
    ASSERT_TRUE(second->Open(Db(), "A"));
    // The two copies write in turn, so the record alternates set 0 and set 1.
    for (int i = 0; i < 20; ++i) {
        Play(*first, Puzzle(0, 1, 0, 0));
        Play(*second, Puzzle(1, 2, 1, 1));
    }
    first.reset();
    second.reset();
    const progress::ReadResult read = progress::ReadRecord(Db());
    ASSERT_TRUE(read.record) << read.problem;
    ASSERT_EQ(read.record->puzzles.size(), 40u);
    for (size_t i = 0; i < 40; ++i) EXPECT_EQ(read.record->puzzles[i].set, static_cast<int16_t>(i % 2)) << i;
    EXPECT_TRUE(said.empty());
}

TEST_F(ProgressLogTest, APuzzleWaitsInMemoryWhileAnotherCopyHoldsTheFileAndIsWrittenAfter) {
    auto log = MakeLog();
    ASSERT_TRUE(log->Open(Db(), "A", {.busyMilliseconds = 20}));
    progress::Database other;
    ASSERT_EQ(other.Open(Db(), progress::Database::Mode::ReadWrite), SQLITE_OK);
    // Another connection takes the write lock and holds it past the log's 20 ms busy wait.
    ASSERT_EQ(other.Execute("BEGIN IMMEDIATE;"), SQLITE_OK);
    Play(*log, Puzzle(0, 1, 0, 0));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("busy"), std::string::npos) << said[0];
    // A busy file does not end the recording; the puzzle is kept in memory instead.
    EXPECT_TRUE(log->Recording());
    ASSERT_EQ(other.Execute("COMMIT;"), SQLITE_OK);
    // With the lock released, this puzzle's write also writes the one that waited, in the order
    // they were played.
    Play(*log, Puzzle(1, 1, 1, 2));
    log.reset();
    const progress::ReadResult read = progress::ReadRecord(Db());
    ASSERT_TRUE(read.record) << read.problem;
    ASSERT_EQ(read.record->puzzles.size(), 2u);
    EXPECT_EQ(read.record->puzzles[0].set, 0);
    EXPECT_EQ(read.record->puzzles[1].set, 1);
    EXPECT_EQ(said.size(), 1u);
}

TEST_F(ProgressLogTest, OnANetworkFolderTheFirstCopyHoldsTheFileAndTheSecondPlaysWithoutRecording) {
    auto first = MakeLog();
    ASSERT_TRUE(first->Open(Db(), "A", {.exclusive = true}));
    Play(*first, Puzzle(0, 1, 0, 0));
    auto second = MakeLog();
    // With exclusive set, the second copy cannot get the file that the first copy holds and gives
    // up after its busy wait.
    EXPECT_FALSE(second->Open(Db(), "A", {.busyMilliseconds = 20, .exclusive = true}));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("in use by another copy"), std::string::npos) << said[0];
    // The first copy keeps recording; the record ends with both of its puzzles and none from the
    // second.
    Play(*first, Puzzle(0, 1, 0, 0));
    first.reset();
    second.reset();
    const progress::ReadResult read = progress::ReadRecord(Db());
    ASSERT_TRUE(read.record) << read.problem;
    EXPECT_EQ(read.record->puzzles.size(), 2u);
}

// ---- Reading ----

TEST_F(ProgressLogTest, ReadingARecordLeavesItsBytesAsTheyWere) {
    {
        auto log = MakeLog();
        ASSERT_TRUE(log->Open(Db(), "A"));
        Play(*log, Puzzle(0, 1, 0, 0));
    }
    const std::vector<uint8_t> before = test::ReadBytes(Db());
    // Three reads in a row leave the main file's bytes unchanged.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(progress::ReadRecord(Db()).record);
    EXPECT_EQ(test::ReadBytes(Db()), before);
}

TEST(PercentEncoded, OnlyUnreservedCharactersAndSlashesStayAsTheyAre) {
    const std::pair<const char*, const char*> cases[] = {
        {"/a/b-c_d.e~f/G9", "/a/b-c_d.e~f/G9"},
        {"/x y", "/x%20y"},
        {"/q?immutable=0#f", "/q%3Fimmutable%3D0%23f"},
        {"/100%", "/100%25"},
        {"/\xc3\xa9", "/%C3%A9"},
    };
    // Unreserved characters and slashes pass as they are; any other byte becomes a % escape with
    // upper-case hex, one per byte of a multi-byte character. '%' itself becomes %25, and '?' and
    // '#' are escaped so that text in a path such as "immutable=0" cannot be read as a URI
    // parameter.
    for (const auto& [in, out] : cases) EXPECT_EQ(progress::PercentEncoded(in), out) << in;
}

TEST_F(ProgressLogTest, ARecordInAFolderWithAnOddNameIsReadWithoutTheLogsSharedMemory) {
    // A folder name with a space, '?', '=', '#' and a literal %41, each of which a SQLite URI
    // filename would otherwise read as syntax or an escape.
    const std::string folder = dir.Path() + "class ?a=1#b %41/";
    std::filesystem::create_directory(folder);
    {
        auto log = MakeLog();
        ASSERT_TRUE(log->Open(folder + "Zozoziv-progress.sqlite", "A"));
        Play(*log, Puzzle(1, 2, 1, 0));
    }
    progress::Database db;
    ASSERT_EQ(db.Open(folder + "Zozoziv-progress.sqlite", progress::Database::Mode::Immutable), SQLITE_OK);
    EXPECT_EQ(db.QueryInteger("SELECT count(*) FROM puzzles WHERE set_index = 1;"), 1);
    // After the writer has closed, an immutable open must not create the shared-memory file.
    EXPECT_FALSE(std::filesystem::exists(folder + "Zozoziv-progress.sqlite-shm"));
}

TEST_F(ProgressLogTest, ARecordInAFolderTheReaderMayNotWriteIsStillRead) {
    // root may write into a 0555 folder, so the case cannot be made.
    if (geteuid() == 0) GTEST_SKIP() << "root may write into any folder";
    const std::string folder = dir.Path() + "ro/";
    std::filesystem::create_directory(folder);
    {
        auto log = MakeLog();
        ASSERT_TRUE(log->Open(folder + "Zozoziv-progress.sqlite", "A"));
        Play(*log, Puzzle(0, 1, 0, 0));
    }
    ::chmod(folder.c_str(), 0555);
    const progress::ReadResult read = progress::ReadRecord(folder + "Zozoziv-progress.sqlite");
    ::chmod(folder.c_str(), 0755);
    ASSERT_TRUE(read.record) << read.problem;
    EXPECT_EQ(read.record->puzzles.size(), 1u);
}

}  // namespace
