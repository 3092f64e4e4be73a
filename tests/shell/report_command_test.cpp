// SPDX-License-Identifier: GPL-3.0-or-later
// marbleknot --report over children's folders: every record found is reported,
// and a folder with none, a damaged record, a locked one and one of a later
// version are named and skipped; the status is 1 only when nothing could be read.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "progress/ProgressLog.h"
#include "progress/Sqlite.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestSupport.h"

namespace {

// The record file the program reads in each child's folder.
constexpr const char* kRecord = "Zozoziv-progress.sqlite";

// A child's folder under root with a record of `solved` puzzles.
std::string ChildFolder(const std::string& root, const std::string& name, int solved) {
    // The folder path ends with "/", so the record name can be appended directly.
    const std::string folder = root + name + "/";
    std::filesystem::create_directories(folder);
    int64_t now = 1'765'000'000'000;
    // Each clock call advances the time by 1 s and returns it, giving strictly increasing times;
    // the second callback ignores its text.
    progress::ProgressLog log([&now] { return now += 1000; }, [](const std::string&) {});
    log.Open(folder + kRecord, name);
    for (int i = 0; i < solved; ++i) {
        log.PuzzleStarted();
        progress::PuzzleEntry e;
        // Puzzles alternate between zero and one wrong press.
        e.wrongPresses = i % 2;
        log.PuzzleEnded(e, {});
    }
    return folder;
}

// Creates a folder with no record and returns its path with a trailing "/".
std::string EmptyFolder(const std::string& root, const std::string& name) {
    std::filesystem::create_directories(root + name);
    return root + name + "/";
}

struct ReportCase {
    const char* name;
    // Makes the folders under root; answers the arguments after --report.
    std::function<std::vector<std::string>(const std::string& root)> make;
    int status;
    std::vector<std::string> children;  // the names the CSV holds, in order
    std::vector<std::string> named;     // words standard error names skipped things by
};

class ReportCommandTest : public ::testing::TestWithParam<ReportCase> {
protected:
    void SetUp() override { test::UseNoDisplayAndOwnSettings(dir.Path()); }
    test::TempDir dir;
};

TEST_P(ReportCommandTest, ReadsWhatItCanAndNamesTheRest) {
    const ReportCase& c = GetParam();
    const std::string root = dir.Path() + "class/";
    std::filesystem::create_directories(root);
    std::vector<std::string> args = {"--report", "--format", "csv"};
    // The case's paths follow the fixed "--report --format csv" arguments.
    for (const std::string& a : c.make(root)) args.push_back(a);
    const test::RunResult run = test::RunProgram(MARBLEKNOT_PATH, args);
    EXPECT_EQ(run.status, c.status) << run.err;
    std::vector<std::string> children;
    std::istringstream lines(run.out);
    std::string line;
    // The first line is the header; it is checked only when the run succeeded.
    std::getline(lines, line);
    if (c.status == 0) {
        EXPECT_EQ(line.rfind("child,started,", 0), 0u) << line;
    }
    while (std::getline(lines, line)) {
        // The child is the first CSV column. Consecutive equal names fold into one entry, so a
        // child with three rows is listed once.
        const std::string child = line.substr(0, line.find(','));
        if (children.empty() || children.back() != child) children.push_back(child);
    }
    EXPECT_EQ(children, c.children);
    // Each expected word must appear somewhere in standard error.
    for (const std::string& word : c.named) EXPECT_NE(run.err.find(word), std::string::npos) << word << "\n" << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ReportCommandTest,
    ::testing::Values(
        ReportCase{"TwoChildrensFolders",
                   [](const std::string& root) {
                       // Each child's folder is passed directly.
                       return std::vector<std::string>{ChildFolder(root, "ann", 3), ChildFolder(root, "ben", 2)};
                   },
                   0, {"ann", "ben"}, {}},
        ReportCase{"AClassFolderWithAChildWithoutARecordAndADamagedOne",
                   [](const std::string& root) {
                       ChildFolder(root, "ann", 2);
                       EmptyFolder(root, "cara");
                       // 4000 bytes from test::Pattern take the place of a database, which the
                       // program reports as damaged.
                       test::WriteBytes(EmptyFolder(root, "dan") + kRecord, test::Pattern(4000));
                       // Only the class folder is passed, so the program has to find the
                       // children's folders inside it.
                       return std::vector<std::string>{root};
                   },
                   0, {"ann"}, {"cara: no progress record", "dan/Zozoziv-progress.sqlite: damaged"}},
        ReportCase{"ARecordOfALaterVersion",
                   [](const std::string& root) {
                       const std::string later = ChildFolder(root, "eve", 1);
                       progress::Database db;
                       db.Open(later + kRecord, progress::Database::Mode::ReadWrite);
                       // Raising user_version to 9 makes the program report the record as written
                       // by a later version.
                       db.Execute("PRAGMA user_version=9;");
                       return std::vector<std::string>{ChildFolder(root, "ann", 1), later};
                   },
                   0, {"ann"}, {"eve/Zozoziv-progress.sqlite: written by a later version"}},
        ReportCase{"NothingReadable",
                   [](const std::string& root) {
                       // "gone" is never created. A folder passed as "cara/" is named with its
                       // slash, while the class-folder case names its subfolder "cara" without
                       // one.
                       return std::vector<std::string>{EmptyFolder(root, "cara"), root + "gone"};
                   },
                   1, {}, {"cara/: no progress record", "gone: no such folder"}}),
    [](const ::testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

TEST(ReportCommand, ARecordLockedByARunningCopyIsNamedAndSkipped) {
    test::TempDir dir;
    test::UseNoDisplayAndOwnSettings(dir.Path());
    const std::string ann = ChildFolder(dir.Path(), "ann", 1);
    const std::string ben = ChildFolder(dir.Path(), "ben", 1);
    progress::Database holder;
    // holder lives until the end of the test, so the record stays open throughout the program's
    // run.
    ASSERT_EQ(holder.Open(ben + kRecord, progress::Database::Mode::ReadWrite), SQLITE_OK);
    // The exclusive transaction is never committed, so the lock is held while the report runs.
    ASSERT_EQ(holder.Execute("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"), SQLITE_OK);
    const test::RunResult run = test::RunProgram(MARBLEKNOT_PATH, {"--report", "--format", "csv", ann, ben});
    // Ann's record was read, so the locked one does not make the run fail.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("ben/Zozoziv-progress.sqlite: locked"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("\nann,"), std::string::npos) << run.out;
    // No CSV line starts with ben.
    EXPECT_EQ(run.out.find("\nben,"), std::string::npos) << run.out;
}

TEST(ReportCommand, AWrongFormatOrAnOutWithoutReportIsRefused) {
    test::TempDir dir;
    test::UseNoDisplayAndOwnSettings(dir.Path());
    for (const auto& args : {std::vector<std::string>{"--report", "--format", "pdf"},
                             std::vector<std::string>{"--out", dir.File("x.html")}}) {
        const test::RunResult run = test::RunProgram(MARBLEKNOT_PATH, args);
        // An unknown format and --out without --report each end with status 2, and neither creates
        // the output file.
        EXPECT_EQ(run.status, 2) << args[0];
        EXPECT_FALSE(std::filesystem::exists(dir.File("x.html")));
    }
}

}  // namespace
