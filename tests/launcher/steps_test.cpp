// SPDX-License-Identifier: GPL-3.0-or-later
// The step runner against a scripted system with a virtual clock.

#include "launcher/Steps.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using launcher::Profile;
using launcher::StepHost;

// Records what the runner asks for; time moves only when it sleeps.
class ScriptedHost : public StepHost {
public:
    // Starting current directory; relative program paths resolve against it, and ChangeDirectory
    // replaces it.
    std::string cwd = "/home/kid";
    // Paths that FileExists reports as present; any other path counts as missing.
    std::set<std::string> files;
    // Programs that Start refuses, handing back an error text instead of a process id.
    std::set<std::string> unstartable;
    // IsOwnProgram matches only this exact path.
    std::string ownProgram = "/opt/t/launcher";
    std::vector<std::string> reports;
    // Entry count of the temporary folder as a function of virtual time; by default it stays at 3,
    // so the folder never changes.
    std::function<size_t(uint64_t now)> tempEntries = [](uint64_t) { return size_t{3}; };
    // Whether the awaited caption is on screen at a given virtual time; by default it never is.
    std::function<bool(uint64_t now)> windowShown = [](uint64_t) { return false; };

    // Virtual clock in milliseconds, moved only by Sleep, so a test can read the total of all
    // sleeps from it.
    uint64_t now = 0;
    std::vector<std::string> log;  // "start PROGRAM in DIR", "wait N for MS|ever", "cd DIR"
    // Number of WindowCaptionShown calls; zero means no window wait took place.
    int looks = 0;
    std::vector<std::string> captionTexts;

    std::string CurrentDirectory() override { return cwd; }
    // The change is logged and also applied to cwd, so later relative lookups see the new folder.
    void ChangeDirectory(const std::string& dir) override {
        log.push_back("cd " + dir);
        cwd = dir;
    }
    bool FileExists(const std::string& path) override { return files.count(path) > 0; }
    bool IsOwnProgram(const std::string& path) override { return path == ownProgram; }
    // A refused program leaves no "start" line in the log. Accepted programs get ids 100, 101, …
    // in start order, and the "wait" lines refer to those ids.
    std::optional<ProcessId> Start(const std::string& program, const std::string& workDir,
                                   std::string& error) override {
        if (unstartable.count(program)) {
            error = "Exec format error";
            return std::nullopt;
        }
        log.push_back("start " + program + " in " + workDir);
        return nextPid_++;
    }
    // Only the request is logged: the clock does not move, so waits for a program's exit never
    // show up in now.
    void WaitForExit(ProcessId process, std::optional<uint32_t> timeoutMs) override {
        log.push_back("wait " + std::to_string(process) + " for " +
                      (timeoutMs ? std::to_string(*timeoutMs) : std::string("ever")));
    }
    std::string TempFolder() override { return "/tmp"; }
    // The folder's path is ignored; the count comes from tempEntries at the current virtual time.
    size_t CountEntries(const std::string&) override { return tempEntries(now); }
    bool WindowCaptionShown(const std::string& text) override {
        ++looks;
        captionTexts.push_back(text);
        return windowShown(now);
    }
    void Report(const std::string& line) override { reports.push_back(line); }
    // Sleep is the only call that moves the clock.
    void Sleep(uint32_t ms) override { now += ms; }
    uint64_t NowMs() override { return now; }

    std::vector<std::string> Starts() const { return Only("start "); }
    std::vector<std::string> Waits() const { return Only("wait "); }

private:
    // Keeps the log lines that start with the prefix, in their original order.
    std::vector<std::string> Only(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : log) {
            if (line.starts_with(prefix)) out.push_back(line);
        }
        return out;
    }
    ProcessId nextPid_ = 100;
};

// Launcher folder given to RunSteps, with its trailing slash, as in the path tests.
const std::string kOwnDir = "/opt/t/";

class Steps : public ::testing::Test {
protected:
    // Parses the settings text and runs every step against the scripted host.
    void Run(const std::string& settings) { launcher::RunSteps(Profile::Parse(settings), kOwnDir, host); }
    ScriptedHost host;
};

using Lines = std::vector<std::string>;

// --- Which programs run, and where ---

TEST_F(Steps, ProgramRunsInItsOwnFolder) {
    host.files = {"/opt/t/setup.sh", "/opt/t/a/b.sh"};
    // Three App keys lead to only two starts. Each program starts with the folder of its full path
    // as its working directory.
    Run("[Launcher]\nApp0=<SRCDIR>setup.sh\nApp1=<SRCDIR>\\a/b.sh\nApp2=<SRCDIR>/a//b.sh\n");
    EXPECT_EQ(host.Starts(), (Lines{"start /opt/t/setup.sh in /opt/t", "start /opt/t/a/b.sh in /opt/t/a"}));
    EXPECT_EQ(host.cwd, "/opt/t/a");  // the program's folder became the current directory
}

// A SearchDir line added after App0, and the working directory the single start must get.
struct SearchDirCase {
    const char* line;
    const char* workDir;
};

class SearchDir : public Steps, public ::testing::WithParamInterface<SearchDirCase> {};

TEST_P(SearchDir, GivesTheWorkingDirectory) {
    host.files = {"/opt/t/a/b.sh"};
    Run(std::string("[Launcher]\nApp0=<SRCDIR>a/b.sh\n") + GetParam().line + "\n");
    EXPECT_EQ(host.Starts(), Lines{std::string("start /opt/t/a/b.sh in ") + GetParam().workDir});
}

// Without SearchDir0 the program's own folder is used. The value's placeholders are expanded, and
// an empty value is passed on as an empty directory. SearchDir1 belongs to another step, so step 0
// keeps its own folder.
INSTANTIATE_TEST_SUITE_P(Values, SearchDir,
                         ::testing::Values(SearchDirCase{"", "/opt/t/a"},
                                           SearchDirCase{"SearchDir0=<TARGETDIR>work", "/opt/t/work"},
                                           SearchDirCase{"SearchDir0=/var/games", "/var/games"},
                                           SearchDirCase{"SearchDir0=", ""},  // the current directory
                                           SearchDirCase{"SearchDir1=/elsewhere", "/opt/t/a"}));

// "games/run.sh" resolves against cwd "/home/kid" to "/home/kid/games/run.sh" and runs in
// "/home/kid/games".
TEST_F(Steps, RelativeProgramIsTakenFromTheCurrentDirectory) {
    host.files = {"/home/kid/games/run.sh"};
    Run("[Launcher]\nApp0=games/run.sh\n");
    EXPECT_EQ(host.Starts(), Lines{"start /home/kid/games/run.sh in /home/kid/games"});
}

TEST_F(Steps, EveryProgramButTheLastIsWaitedForUntilItEnds) {
    host.files = {"/opt/t/1.sh", "/opt/t/2.sh", "/opt/t/3.sh"};
    Run("[Launcher]\nApp0=<SRCDIR>1.sh\nApp1=<SRCDIR>2.sh\nApp2=<SRCDIR>3.sh\n");
    // Programs 100 and 101 have a next step, so the wait for them has no limit. The last, 102, is
    // waited for with a 2000 ms limit only.
    EXPECT_EQ(host.Waits(), (Lines{"wait 100 for ever", "wait 101 for ever", "wait 102 for 2000"}));
}

TEST_F(Steps, ANextKeyCountsEvenWhenItsProgramIsMissing) {
    host.files = {"/opt/t/1.sh"};
    Run("[Launcher]\nApp0=<SRCDIR>1.sh\nApp1=<SRCDIR>missing.sh\n");
    // App1's key exists, so App0 is not the last step and is waited for without a limit. App1's
    // program is missing, so it is never started or waited for.
    EXPECT_EQ(host.Waits(), Lines{"wait 100 for ever"});
}

TEST_F(Steps, MissingProgramIsSkippedAndFirstMissingKeyEndsTheList) {
    host.files = {"/opt/t/0.sh", "/opt/t/2.sh", "/opt/t/4.sh"};
    // The missing "1.sh" is skipped and the steps go on to App2. The empty App3 ends the list, so
    // App4 is never started even though its file exists.
    Run("[Launcher]\nApp0=<SRCDIR>0.sh\nApp1=<SRCDIR>1.sh\nApp2=<SRCDIR>2.sh\nApp3=\nApp4=<SRCDIR>4.sh\n");
    EXPECT_EQ(host.Starts(), (Lines{"start /opt/t/0.sh in /opt/t", "start /opt/t/2.sh in /opt/t"}));
}

TEST_F(Steps, StepNumbersHaveNoLeadingZeros) {
    host.files = {"/opt/t/0.sh", "/opt/t/1.sh"};
    // "App01" is not the key of step 1, so the list ends after App0.
    Run("[Launcher]\nApp0=<SRCDIR>0.sh\nApp01=<SRCDIR>1.sh\n");
    EXPECT_EQ(host.Starts(), Lines{"start /opt/t/0.sh in /opt/t"});
}

TEST_F(Steps, ProgramThatCannotStartSkipsItsWindowWait) {
    host.files = {"/opt/t/bad.sh", "/opt/t/good.sh"};
    host.unstartable = {"/opt/t/bad.sh"};
    // WaitWinTitle0 belongs to the step that cannot start, so its window wait is skipped. No
    // caption is looked for and the clock stays at 0.
    Run("[Launcher]\nApp0=<SRCDIR>bad.sh\nWaitWinTitle0=Setup\nApp1=<SRCDIR>good.sh\n");
    EXPECT_EQ(host.Starts(), Lines{"start /opt/t/good.sh in /opt/t"});
    EXPECT_EQ(host.looks, 0);
    EXPECT_EQ(host.now, 0u);
}

TEST_F(Steps, FolderNamedLikeAPlaceholderSkipsTheStep) {
    host.files = {"/opt/t/x.sh"};
    // A launcher folder containing "<SRCDIR>" makes expansion give up, as in the path tests, so
    // the step starts nothing.
    launcher::RunSteps(Profile::Parse("[Launcher]\nApp0=<SRCDIR>x.sh\n"), "/opt/<SRCDIR>/", host);
    EXPECT_TRUE(host.Starts().empty());
}

// --- What is said about skipped steps ---

struct SkipCase {
    // Used as the test's name.
    const char* name;
    // Value of App0 for the step that is to be skipped.
    const char* app;
    const char* reason;  // part of the report
};

class SkippedStep : public Steps, public ::testing::WithParamInterface<SkipCase> {};

// App0 always fails here, yet App1 still runs, and exactly one report names "step 0" together with
// the reason.
TEST_P(SkippedStep, IsReportedWithItsReasonAndTheNextStepRuns) {
    host.files = {"/opt/t/bad.sh", "/opt/t/launcher", "/opt/t/next.sh"};
    host.unstartable = {"/opt/t/bad.sh"};
    Run(std::string("[Launcher]\nApp0=") + GetParam().app + "\nApp1=<SRCDIR>next.sh\n");
    EXPECT_EQ(host.Starts(), Lines{"start /opt/t/next.sh in /opt/t"});
    ASSERT_EQ(host.reports.size(), 1u);
    EXPECT_NE(host.reports[0].find("step 0"), std::string::npos) << host.reports[0];
    EXPECT_NE(host.reports[0].find(GetParam().reason), std::string::npos) << host.reports[0];
}

// A missing file is reported with its expanded path and the phrase. An unstartable program is
// reported with the host's error text unchanged. The launcher's own path is caught through
// IsOwnProgram before any start.
INSTANTIATE_TEST_SUITE_P(
    Reasons, SkippedStep,
    ::testing::Values(SkipCase{"Missing", "<SRCDIR>gone.sh", "/opt/t/gone.sh"},
                      SkipCase{"MissingReason", "<SRCDIR>gone.sh", "no such program file"},
                      SkipCase{"CannotStart", "<SRCDIR>bad.sh", "Exec format error"},
                      // running itself again would start this list again, without end
                      SkipCase{"TheLauncherItself", "<SRCDIR>launcher", "launcher itself"}),
    [](const ::testing::TestParamInfo<SkipCase>& info) { return std::string(info.param.name); });

TEST_F(Steps, StepsThatRunAreNotReported) {
    host.files = {"/opt/t/1.sh"};
    Run("[Launcher]\nApp0=<SRCDIR>1.sh\n");
    EXPECT_TRUE(host.reports.empty());
}

// --- Waits around the steps ---

TEST_F(Steps, TemporaryFolderWaitComesBeforeTheStepEvenForAMissingProgram) {
    // The count stays at 3, so the temporary-folder wait runs its full 3 s limit. Changing into
    // "/tmp" is the first logged action, which shows the wait comes before the missing program is
    // looked up.
    Run("[Launcher]\nApp0=<SRCDIR>missing.sh\nWaitMessage0=Installing\nWaitTimeMax0=3\n");
    EXPECT_EQ(host.now, 3000u);
    EXPECT_EQ(host.log.front(), "cd /tmp");
}

TEST_F(Steps, WindowWaitFollowsTheStepWithItsText) {
    host.files = {"/opt/t/1.sh"};
    // The caption is shown from 2 s to 4.5 s. Looks at 0 and 1 s miss it and the look at 2 s finds
    // it. Looks at 3 and 4 s still see it, and the look at 5 s sees it gone, so the wait ends at
    // 5000.
    host.windowShown = [](uint64_t now) { return now >= 2000 && now < 4500; };
    Run("[Launcher]\nApp0=<SRCDIR>1.sh\nWaitWinTitle0=Marbleknot Setup\nWaitWinTitle1=Other\n");
    EXPECT_EQ(host.now, 5000u);
    ASSERT_FALSE(host.captionTexts.empty());
    // The first caption asked about is WaitWinTitle0's text. WaitWinTitle1 has no App1 step, so it
    // is never used.
    EXPECT_EQ(host.captionTexts.front(), "Marbleknot Setup");
}

// One settings line, and the limit in seconds that WaitLimitSeconds must give for step 0.
struct LimitCase {
    const char* line;
    int64_t seconds;
};

class WaitLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(WaitLimit, ReadsTheNearestSaneNumber) {
    Profile p = Profile::Parse(std::string("[Launcher]\n") + GetParam().line + "\n");
    EXPECT_EQ(launcher::WaitLimitSeconds(p, 0), GetParam().seconds);
}

// An absent or empty value gives 15, and the key's case is ignored. A negative number or
// non-numeric text (parsed as 0) gives 0. Anything above 3600, the clamped overflow included,
// becomes 3600. WaitTimeMax1 does not touch step 0.
INSTANTIATE_TEST_SUITE_P(Values, WaitLimit,
                         ::testing::Values(LimitCase{"", 15}, LimitCase{"WaitTimeMax0=", 15},
                                           LimitCase{"WaitTimeMax0=7", 7}, LimitCase{"waittimemax0=2", 2},
                                           LimitCase{"WaitTimeMax0=-5", 0}, LimitCase{"WaitTimeMax0=abc", 0},
                                           LimitCase{"WaitTimeMax0=3600", 3600},
                                           LimitCase{"WaitTimeMax0=3601", 3600},
                                           LimitCase{"WaitTimeMax0=99999999999999999999", 3600},
                                           LimitCase{"WaitTimeMax1=5", 15}));

// --- The temporary-folder wait on its own ---

struct TempCase {
    const char* name;
    int64_t limitSeconds;
    // Entry count of the temporary folder by virtual time.
    std::function<size_t(uint64_t)> entries;
    // Expected clock value when the wait returns.
    uint64_t endsAtMs;
};

class TempFolderWait : public ::testing::TestWithParam<TempCase> {};

// Whatever the counts, the wait leaves the current directory at the temporary folder.
TEST_P(TempFolderWait, EndsWhenSettledOrAtTheLimit) {
    ScriptedHost host;
    host.tempEntries = GetParam().entries;
    launcher::WaitForTempFolder(GetParam().limitSeconds, host);
    EXPECT_EQ(host.now, GetParam().endsAtMs);
    EXPECT_EQ(host.cwd, "/tmp");
}

// The count at time 0 is the reference, and looks follow one second apart. The wait ends after
// five equal looks once the count has fallen below the reference, or at the limit. It always lasts
// at least one second, as the zero limit shows. A count that rises above the reference, as in
// "Grown", never settles, so the wait runs to the limit.
INSTANTIATE_TEST_SUITE_P(
    Counts, TempFolderWait,
    ::testing::Values(
        TempCase{"Unchanged", 2, [](uint64_t) { return size_t{5}; }, 2000},
        TempCase{"ZeroLimitStillLooksOnce", 0, [](uint64_t) { return size_t{5}; }, 1000},
        TempCase{"Grown", 4, [](uint64_t now) { return now == 0 ? size_t{5} : size_t{9}; }, 4000},
        // Drops at 3 s; five unchanged looks after that (4..8 s) settle it.
        TempCase{"DropsAndSettles", 15, [](uint64_t now) { return now < 3000 ? size_t{5} : size_t{2}; }, 8000},
        // Keeps changing below the first count: never settles.
        TempCase{"KeepsChanging", 6, [](uint64_t now) { return now == 0 ? size_t{5} : size_t{2 + (now / 1000) % 2}; }, 6000},
        // A look back at the first count in between starts the settling again.
        TempCase{"RiseRestarts", 15,
                 [](uint64_t now) { return now == 0 || now == 3000 ? size_t{5} : size_t{2}; }, 9000}),
    [](const ::testing::TestParamInfo<TempCase>& info) { return std::string(info.param.name); });

// --- The window wait on its own ---

struct WindowCase {
    const char* name;
    // Whether the caption is shown at a given virtual time.
    std::function<bool(uint64_t)> shown;
    uint64_t endsAtMs;
};

class WindowWait : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowWait, WaitsForTheWindowToComeAndGo) {
    ScriptedHost host;
    host.windowShown = GetParam().shown;
    // Only the time at which the wait returns is checked; each look moves the clock by one second.
    launcher::WaitForWindow("Setup", host);
    EXPECT_EQ(host.now, GetParam().endsAtMs);
}

// There are up to eleven looks for the window, at 0..10 s, followed by looks for its end each
// second after that. If the window never appears, the look at 12 s still finds it gone. In
// "ComesAndGoes" the window is found at 3 s and seen gone at 7 s. In "AlreadyThere" it is found at
// 0 s and seen gone at 21 s.
INSTANTIATE_TEST_SUITE_P(
    Windows, WindowWait,
    ::testing::Values(WindowCase{"NeverAppearsCostsElevenPlusOneSeconds", [](uint64_t) { return false; }, 12000},
                      WindowCase{"ComesAndGoes", [](uint64_t now) { return now >= 2500 && now < 6200; }, 7000},
                      WindowCase{"AlreadyThere", [](uint64_t now) { return now < 20500; }, 21000},
                      // Appears only after the eleven looks: still waited out.
                      WindowCase{"LateComer", [](uint64_t now) { return now >= 11500 && now < 14200; }, 15000}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

}  // namespace
