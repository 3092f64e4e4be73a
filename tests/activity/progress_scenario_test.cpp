// SPDX-License-Identifier: GPL-3.0-or-later
// Each child's progress, kept by the whole program in scripted headless runs on the
// default data: two children (two preference folders) play guided puzzles, leave
// and come back at the level they ended on; the report's rows are what the traces
// recorded; and runs killed at many moments leave a record that opens and holds
// every puzzle the trace saw handed to it.
//
// A script is fixed before its run, so the presses are planned by runs of the same
// seed in a folder of their own, each from a fresh record (a record's recent goals
// steer the choice of the next puzzle; a run without a child's folder keeps none):
// each planning run shows the next puzzle.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "progress/ProgressReader.h"
#include "progress/ProgressStore.h"
#include "tests/activity/ScenarioSupport.h"

extern char** environ;

namespace {

using acttest::Field;
using namespace scenario;

constexpr const char* kRecordFile = "Zozoziv-progress.sqlite";

Point Centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Removes a record (the kill runs each start from none).
void ForgetRecord(const std::string& folder) {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(folder + kRecordFile + suffix);
}

// The lines of a CSV text, the header first.
std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
        rows.push_back(fields);
    }
    return rows;
}

class ProgressScenario : public ::testing::Test {
protected:
    void SetUp() override {
        if (!DefaultDataBuilt()) GTEST_SKIP() << "the default data is not built next to the program";
        test::UseNoDisplayAndOwnSettings(dir.Path());
    }

    std::string Folder(const std::string& name) {
        const std::string folder = dir.Path() + name + "/";
        if (!std::filesystem::exists(folder)) {
            std::filesystem::create_directory(folder);
            PrepareData(folder);
        }
        return folder;
    }

    // The script of a visit that enters guided walk and plays puzzles in turn: for
    // each, `wrong[k]` presses of a wrong button, then the presses that solve it.
    std::string PlanVisit(uint32_t seed, const std::vector<int>& wrong, std::string* why) {
        const std::string plan = Folder("plan");
        std::string script = "wait 4000\n" + ClickLine(SpotCentre(plan, 1)) + "\n";
        for (size_t k = 0; k < wrong.size(); ++k) {
            const ProgramRun run = RunScript(plan, "plan", script + "wait 40000\n", seed);
            const auto puzzle = PuzzleOf(plan, run);
            if (run.result.status != 0 || !puzzle) return *why = "planning run " + std::to_string(k) + ": " + run.result.err, "";
            if (wrong[k] > 0) {
                const std::vector<int> mistake = guidedplan::MistakePresses(*puzzle);
                if (mistake.size() != 1) return *why = "puzzle " + std::to_string(puzzle->number) + " takes no single wrong press", "";
                for (int i = 0; i < wrong[k]; ++i) script += "wait 1500\n" + ClickLine(ButtonPoint(plan, mistake[0], true)) + "\n";
            }
            for (int button : guidedplan::SolvingPresses(*puzzle))
                script += "wait 1500\n" + ClickLine(ButtonPoint(plan, button, true)) + "\n";
        }
        return script;
    }

    test::TempDir dir;
};

struct Child {
    const char* folder;
    uint32_t seed;
    std::vector<int> wrong;  // wrong presses in each puzzle of the first visit
    int levelAfter;          // set A's level the first visit ends on
};

TEST_F(ProgressScenario, TwoChildrenComeBackAtTheirLevelAndTheReportHoldsWhatTheTracesRecorded) {
    const Child children[] = {{"ann", 11, {2, 0}, 1}, {"ben", 12, {0, 0}, 2}};
    std::vector<std::string> folders;
    std::vector<std::vector<std::string>> ends;  // each child's puzzle-end lines, both visits
    for (const Child& child : children) {
        SCOPED_TRACE(child.folder);
        std::string why;
        const std::string first = PlanVisit(child.seed, child.wrong, &why);
        ASSERT_FALSE(first.empty()) << why;
        const std::string folder = Folder(child.folder);
        // The child's own preference folder, where the record is kept.
        const std::string prefs = dir.Path() + child.folder + "-prefs/";
        folders.push_back(prefs);
        const std::vector<std::string> own = {"--prefs-folder", prefs};

        const ProgramRun visit1 = RunScript(folder, "visit1", first + "wait 20000\n", child.seed, own);
        ASSERT_EQ(visit1.result.status, 0) << visit1.result.err;
        const auto levels = visit1.Events("level");
        ASSERT_EQ(levels.size(), child.wrong.size()) << "every planned puzzle was solved";
        EXPECT_EQ(Number(levels.back(), "set"), 0);
        EXPECT_EQ(Number(levels.back(), "level"), child.levelAfter);
        EXPECT_TRUE(visit1.Events("remembered").empty()) << "a new child has nothing to take back";
        if (child.wrong[0] > 0) {
            EXPECT_GE(visit1.Events("hint").size(), 1u);
        }

        // The child comes back: guided walk starts at the level the first visit ended on.
        const std::string back = "wait 4000\n" + ClickLine(SpotCentre(folder, 1)) + "\nwait 20000\n";
        const ProgramRun visit2 = RunScript(folder, "visit2", back, child.seed + 100, own);
        ASSERT_EQ(visit2.result.status, 0) << visit2.result.err;
        const auto remembered = visit2.Events("remembered");
        ASSERT_EQ(remembered.size(), 1u);
        EXPECT_EQ(Number(remembered[0], "level_a"), child.levelAfter);
        const auto puzzles = visit2.Events("puzzle");
        ASSERT_FALSE(puzzles.empty());
        EXPECT_EQ(Number(puzzles[0], "level"), child.levelAfter);

        // With the option off for a run, guided walk starts afresh at level 1 as it
        // always did; what it plays is still recorded.
        std::vector<std::string> off = own;
        off.insert(off.end(), {"--option", "remember-level=off"});
        const ProgramRun visit3 = RunScript(folder, "visit3", back, child.seed + 200, off);
        ASSERT_EQ(visit3.result.status, 0) << visit3.result.err;
        EXPECT_TRUE(visit3.Events("remembered").empty());
        const auto fresh = visit3.Events("puzzle");
        ASSERT_FALSE(fresh.empty());
        EXPECT_EQ(Number(fresh[0], "level"), 1);

        std::vector<std::string> both = visit1.Events("puzzle-end");
        for (const ProgramRun* visit : {&visit2, &visit3})
            for (const auto& line : visit->Events("puzzle-end")) both.push_back(line);
        ends.push_back(both);
    }

    // The class's CSV: one row per puzzle the traces saw recorded, with their counts.
    const test::RunResult csv = test::RunProgram(MARBLEKNOT_PATH, {"--report", "--format", "csv", folders[0], folders[1]});
    ASSERT_EQ(csv.status, 0) << csv.err;
    const auto rows = CsvRows(csv.out);
    ASSERT_FALSE(rows.empty());
    const std::vector<std::string>& header = rows[0];
    auto column = [&](const char* name) {
        return static_cast<size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    ASSERT_EQ(rows.size(), 1 + ends[0].size() + ends[1].size()) << csv.out;
    std::vector<std::string> names;
    size_t row = 1;
    for (size_t c = 0; c < 2; ++c) {
        for (const std::string& end : ends[c]) {
            SCOPED_TRACE(end);
            const auto& r = rows[row++];
            ASSERT_EQ(r.size(), header.size());
            if (names.size() == c) names.push_back(r[column("child")]);
            EXPECT_EQ(r[column("child")], names[c]);
            EXPECT_EQ(r[column("outcome")], Field(end, "outcome"));
            EXPECT_EQ(r[column("set")], Number(end, "set") == 0 ? "A" : "B");
            EXPECT_EQ(r[column("level")], std::to_string(Number(end, "level")));
            EXPECT_EQ(r[column("right_presses")], std::to_string(Number(end, "right")));
            EXPECT_EQ(r[column("wrong_presses")], std::to_string(Number(end, "wrong")));
            EXPECT_EQ(r[column("hints")], std::to_string(Number(end, "hints")));
            EXPECT_EQ(r[column("solved")], Field(end, "outcome") == "solved" ? "1" : "0");
        }
    }
    EXPECT_NE(names[0], names[1]) << "two children are told apart";
    // Ann's first puzzle: two wrong presses and the hint they brought.
    EXPECT_EQ(rows[1][column("wrong_presses")], "2");
    EXPECT_EQ(rows[1][column("hints")], "1");

    // The class's page holds both children.
    const std::string page = dir.File("class.html");
    const test::RunResult html = test::RunProgram(MARBLEKNOT_PATH, {"--report", "--out", page, dir.Path()});
    ASSERT_EQ(html.status, 0) << html.err;
    std::ifstream in(page);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(test::Occurrences(text.str(), "<section class=\"child\">"), 2u)
        << "ann's and ben's; the data folders of scripted runs without a child's folder hold no record";
}

// ---- Kills ----

// Starts the program headless on a script; answers its process id.
pid_t Start(const std::string& folder, const std::string& name, uint32_t seed) {
    const std::vector<std::string> args = {MARBLEKNOT_PATH, "--headless", "--script", folder + name + ".script",
                                           "--data", folder, "--prefs-folder", folder, "--trace",
                                           folder + name + ".jsonl", "--seed", std::to_string(seed)};
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, (folder + name + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, MARBLEKNOT_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

std::vector<std::string> TraceEnds(const std::string& path) {
    std::vector<std::string> ends;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"event\":\"puzzle-end\"") != std::string::npos && line.back() == '}') ends.push_back(line);
    }
    return ends;
}

// Every puzzle the trace saw handed to the record is in it, in order; at most the
// one being handed over when the kill came is there beyond them.
void ExpectRecordHolds(const std::string& record, const std::vector<std::string>& ends) {
    // The next start takes the file as it is: it is not moved aside as damaged.
    {
        progress::OpenedStore next = progress::ProgressStore::Open(record, "A", 0, {});
        ASSERT_TRUE(next.store) << next.detail;
        EXPECT_TRUE(next.movedTo.empty()) << next.detail;
    }
    const progress::ReadResult read = progress::ReadRecord(record);
    ASSERT_TRUE(read.record) << read.problem;
    const auto& puzzles = read.record->puzzles;
    ASSERT_GE(puzzles.size(), ends.size());
    EXPECT_LE(puzzles.size(), ends.size() + 1);
    for (size_t k = 0; k < ends.size(); ++k) {
        EXPECT_EQ(progress::OutcomeName(puzzles[k].outcome), Field(ends[k], "outcome")) << k;
        EXPECT_EQ(puzzles[k].set, Number(ends[k], "set")) << k;
    }
}

TEST_F(ProgressScenario, ARunKilledAtAnyMomentLeavesARecordThatOpensWithEveryPuzzleHandedOver) {
    const std::string folder = Folder("kill");
    // Guided walk, then the sets switched back and forth: every switch ends a puzzle.
    Point setA = Centre(SpriteRect(folder, 890, {96, 437}));
    Point setB = Centre(SpriteRect(folder, 892, {177, 437}));
    std::string script = "wait 4000\n" + ClickLine(SpotCentre(folder, 1)) + "\n";
    for (int i = 0; i < 30; ++i) script += "wait 800\n" + ClickLine(setB) + "\nwait 800\n" + ClickLine(setA) + "\n";
    script += "wait 2000\n";

    // A whole run: how long it takes here, and what it records.
    const auto begin = std::chrono::steady_clock::now();
    const ProgramRun whole = RunScript(folder, "whole", script, 5, {"--prefs-folder", folder});
    const auto length = std::chrono::steady_clock::now() - begin;
    ASSERT_EQ(whole.result.status, 0) << whole.result.err;
    const auto wholeEnds = TraceEnds(folder + "whole.jsonl");
    ASSERT_GE(wholeEnds.size(), 30u) << "the switches ended puzzles";
    ExpectRecordHolds(folder + kRecordFile, wholeEnds);

    // Killed at moments spread over such a run, each from a fresh record.
    constexpr int kMoments = 12;
    int withPuzzles = 0;
    for (int k = 1; k <= kMoments; ++k) {
        SCOPED_TRACE("moment " + std::to_string(k));
        ForgetRecord(folder);
        std::ofstream(folder + "killed.script") << script;
        const pid_t pid = Start(folder, "killed", 5);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(length * k / (kMoments + 1));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        const auto ends = TraceEnds(folder + "killed.jsonl");
        if (!std::filesystem::exists(folder + kRecordFile)) {
            EXPECT_TRUE(ends.empty()) << "puzzles were handed over, yet there is no record";
            continue;
        }
        ExpectRecordHolds(folder + kRecordFile, ends);
        withPuzzles += !ends.empty();
    }
    RecordProperty("kills_after_a_recorded_puzzle", withPuzzles);
}

}  // namespace
