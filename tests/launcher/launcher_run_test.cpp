// SPDX-License-Identifier: GPL-3.0-or-later
// The real launcher program, copied into a temporary folder with a settings file
// and shell scripts as the programs it starts.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include <filesystem>
#include <fstream>

#include "project/ProjectInfo.h"
#include "tests/launcher/LauncherFolder.h"

namespace {

using test::LauncherFolder;
using test::LaunchResult;

// Generous bound for runs that should end in a second or two; the waits the
// launcher must not have done cost 12 s or more.
constexpr int64_t kQuickMs = 10000;

// Drops dir_'s trailing '/' so it matches "pwd -P" output, but leaves "/" whole.
std::string NoSlash(std::string dir) {
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// Reads the first three fields of /proc/<pid>/stat; with no such file the process has been reaped.
bool ProcessGone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pidText, name, state;
    if (!(stat >> pidText >> name >> state)) return true;
    return state == "Z";  // ended, waiting to be reaped by its new parent
}

// Looks for up to `ms` until every one of `pids` is gone.
bool AllGoneWithin(const std::vector<pid_t>& pids, int ms) {
    // Looks before each sleep, so pids that are already gone answer at once; with ms = 4000 that
    // is 201 looks and 200 sleeps of 20 ms.
    for (int waited = 0;; waited += 20, ::usleep(20000)) {
        if (std::all_of(pids.begin(), pids.end(), ProcessGone)) return true;
        if (waited >= ms) return false;
    }
}

void ExpectCleanExit(const LaunchResult& r) {
    // A run killed at the guard fails both checks, since its status stays -1.
    EXPECT_TRUE(r.exited) << "the launcher was still running after the guard time";
    EXPECT_EQ(r.status, 0);
}

class LauncherRun : public ::testing::Test {
protected:
    // Each test gets a fresh folder, so markers from other tests never show up.
    LauncherFolder folder;
    // A script that records that it ran, as the file `marker` in the launcher's folder.
    void MarkerScript(const std::string& relative, const std::string& marker) {
        // The marker path is absolute, so the result does not depend on the script's working
        // directory.
        folder.WriteScript(relative, "echo ran > '" + folder.File(marker) + "'");
    }
    // Runs `script` as the first of two steps; the script writes its pid to
    // pid.txt when set. Then, `settleMs` later, sends `sig` to the launcher and
    // waits for it. The second step would leave the file "later".
    LaunchResult StopDuringFirstStep(const std::string& script, int sig, int settleMs = 0) {
        folder.WriteScript("first.sh", script);
        MarkerScript("later.sh", "later");
        // first.sh writes pid.txt relative to its working directory, which is found under the
        // launcher folder only because steps run there.
        folder.WriteSettings("[Launcher]\nApp0=<SRCDIR>first.sh\nApp1=<SRCDIR>later.sh\n");
        pid_t launcher = folder.Start();
        // ADD_FAILURE rather than ASSERT, so the signal is still sent and the launcher still
        // reaped.
        if (!folder.WaitForText("pid.txt", 20000)) ADD_FAILURE() << "the step did not start";
        ::usleep(static_cast<useconds_t>(settleMs) * 1000);
        // Signals the launcher's pid only, not its group; whatever reaches the step must come from
        // the launcher.
        EXPECT_EQ(::kill(launcher, sig), 0);
        return LauncherFolder::Wait(launcher, 20000);
    }
    // 0 when the file is missing or empty.
    pid_t PidFrom(const std::string& relative) { return std::atoi(folder.ReadText(relative).c_str()); }
};

// --- Where programs run ---

TEST_F(LauncherRun, ProgramInTheLauncherFolderRunsThere) {
    folder.WriteScript("step.sh", "pwd -P > '" + folder.File("cwd.txt") + "'");
    folder.WriteSettings("[Launcher]\nApp0=<SRCDIR>step.sh\n");
    ExpectCleanExit(folder.Run());
    // pwd -P and the canonical dir_ both resolve symlinks, so the two paths compare directly.
    EXPECT_EQ(folder.ReadText("cwd.txt"), NoSlash(folder.Dir()));
}

TEST_F(LauncherRun, DoubledSlashAfterPlaceholderRunsProgramInItsSubfolder) {
    folder.WriteScript("a/b.sh", "pwd -P > '" + folder.File("cwd.txt") + "'");
    folder.WriteSettings("[Launcher]\nApp0=<SRCDIR>/a/b.sh\n");
    ExpectCleanExit(folder.Run());
    // The '/' after the placeholder must not change the folder: the step runs in the folder of the
    // script, dir_ + "a".
    EXPECT_EQ(folder.ReadText("cwd.txt"), folder.Dir() + "a");
}

TEST_F(LauncherRun, SearchDirSetsTheWorkingDirectory) {
    std::filesystem::create_directory(folder.File("work"));
    folder.WriteScript("a/b.sh", "pwd -P > '" + folder.File("cwd.txt") + "'");
    // Section and keys are lower case here, unlike the other tests, and the run must still find
    // them.
    folder.WriteSettings("[launcher]\napp0=<SRCDIR>a/b.sh\nsearchdir0=<TARGETDIR>work\n");
    ExpectCleanExit(folder.Run());
    EXPECT_EQ(folder.ReadText("cwd.txt"), folder.Dir() + "work");
}

TEST_F(LauncherRun, ProgramLeadsItsOwnProcessGroup) {
    // The fifth field of /proc/<pid>/stat is the process group id, so both files match only when
    // the script leads its own group.
    folder.WriteScript("step.sh", "echo $$ > pid.txt; cut -d' ' -f5 /proc/$$/stat > pgid.txt");
    folder.WriteSettings("[Launcher]\nApp0=<SRCDIR>step.sh\n");
    ExpectCleanExit(folder.Run());
    ASSERT_FALSE(folder.ReadText("pid.txt").empty());
    EXPECT_EQ(folder.ReadText("pgid.txt"), folder.ReadText("pid.txt"));
}

// --- One after another ---

TEST_F(LauncherRun, SecondProgramStartsOnlyAfterTheFirstEnds) {
    folder.WriteScript("first.sh", "sleep 1; echo done > first_done");
    // first_done is written after a second's sleep, so "after" shows the second step waited for
    // the first to end.
    folder.WriteScript("second.sh", "if [ -f first_done ]; then echo after; else echo before; fi > order.txt");
    folder.WriteSettings("[Launcher]\nApp0=<SRCDIR>first.sh\nApp1=<SRCDIR>second.sh\n");
    ExpectCleanExit(folder.Run());
    EXPECT_EQ(folder.ReadText("order.txt"), "after");
}

TEST_F(LauncherRun, LastProgramIsWaitedForAboutTwoSecondsOnly) {
    // exec replaces the shell with sleep, so pid.txt names the sleeping process itself.
    folder.WriteScript("last.sh", "echo $$ > pid.txt; exec sleep 10");
    folder.WriteSettings("[Launcher]\nApp0=<SRCDIR>last.sh\n");
    LaunchResult r = folder.Run();
    EXPECT_TRUE(folder.Exists("pid.txt"));
    EXPECT_FALSE(ProcessGone(std::atoi(folder.ReadText("pid.txt").c_str()))) << "the last step was not left running";
    // The step still runs after the launcher ended; killing its group stops the 10 s sleep.
    folder.KillGroupFrom("pid.txt");
    ExpectCleanExit(r);
    // At least about two seconds of waiting, yet far below the step's 10 s.
    EXPECT_GE(r.elapsedMs, 1900);
    EXPECT_LT(r.elapsedMs, 8000) << "the launcher waited for the whole 10 s program";
}

TEST_F(LauncherRun, MissingProgramIsSkippedAndFirstMissingKeyEndsTheList) {
    MarkerScript("one.sh", "one");
    MarkerScript("two.sh", "two");
    MarkerScript("four.sh", "four");
    // App1 names no file and is skipped; App3 is absent, so App4 is never read and "four" must not
    // appear.
    folder.WriteSettings(
        "[Launcher]\nApp0=<SRCDIR>one.sh\nApp1=<SRCDIR>missing.sh\nApp2=<SRCDIR>two.sh\n"
        "App4=<SRCDIR>four.sh\n");
    ExpectCleanExit(folder.Run());
    EXPECT_TRUE(folder.Exists("one"));
    EXPECT_TRUE(folder.Exists("two"));
    EXPECT_FALSE(folder.Exists("four"));
    std::string said = folder.ReadText("stderr.txt");
    EXPECT_NE(said.find(folder.File("missing.sh")), std::string::npos) << said;
}

TEST_F(LauncherRun, ProgramThatCannotStartIsSkippedWithoutAShell) {
    // Not executable, and executable but without "#!": neither may reach a shell.
    folder.WriteScript("plain.sh", "", false);
    // Executable but without "#!": a launcher that fell back to /bin/sh, as execvp does on
    // ENOEXEC, would create "bare".
    std::ofstream(folder.File("bare.sh")) << "echo ran > '" << folder.File("bare") << "'\n";
    ::chmod(folder.File("bare.sh").c_str(), 0755);
    MarkerScript("next.sh", "next");
    folder.WriteSettings("[Launcher]\nApp0=<SRCDIR>plain.sh\nApp1=<SRCDIR>bare.sh\nApp2=<SRCDIR>next.sh\n");
    ExpectCleanExit(folder.Run());
    EXPECT_FALSE(folder.Exists("bare"));
    EXPECT_TRUE(folder.Exists("next"));
    std::string said = folder.ReadText("stderr.txt");
    EXPECT_NE(said.find(folder.File("plain.sh")), std::string::npos) << said;
    EXPECT_NE(said.find(folder.File("bare.sh")), std::string::npos) << said;
}

// --- The launcher itself as a step ---

TEST_F(LauncherRun, StepThatIsTheLauncherItselfIsRefused) {
    MarkerScript("next.sh", "next");
    // App0 names the copied launcher itself.
    folder.WriteSettings("[Launcher]\nApp0=<SRCDIR>launcher\nApp1=<SRCDIR>next.sh\n");
    LaunchResult r = folder.Run();
    ExpectCleanExit(r);
    EXPECT_LT(r.elapsedMs, kQuickMs) << "the launcher ran its own list again";
    EXPECT_TRUE(folder.Exists("next"));
    EXPECT_NE(folder.ReadText("stderr.txt").find("launcher itself"), std::string::npos);
}

TEST_F(LauncherRun, LauncherStartedThroughAScriptStepRunsNothing) {
    // Each step appends "once" and then replaces itself with the launcher, which reads the same
    // settings; two lines mean only the outer launcher ran the list.
    folder.WriteScript("again.sh", "echo once >> '" + folder.File("count.txt") + "'\nexec '" +
                                       folder.File("launcher") + "'");
    folder.WriteSettings("[Launcher]\nApp0=<SRCDIR>again.sh\nApp1=<SRCDIR>again.sh\n");
    LaunchResult r = folder.Run();
    ExpectCleanExit(r);
    EXPECT_LT(r.elapsedMs, kQuickMs) << "the list was started again by its own step";
    EXPECT_EQ(folder.ReadText("count.txt"), "once\nonce");
}

// --- Signals and the terminal ---

class LauncherSignal : public LauncherRun, public ::testing::WithParamInterface<int> {};

TEST_P(LauncherSignal, IsPassedToTheRunningStepAndEndsTheLauncher) {
    // exec makes the step's pid the sleeping process, which outlives the run if the signal is not
    // passed on.
    LaunchResult r = StopDuringFirstStep("echo $$ > pid.txt; exec sleep 60", GetParam());
    pid_t step = PidFrom("pid.txt");
    const bool stepGone = AllGoneWithin({step}, 4000);
    // Cleans up a step left behind so it cannot outlive the test.
    if (!stepGone) ::kill(step, SIGKILL);
    EXPECT_TRUE(stepGone) << "the running step was left behind as an orphan";
    // Reap sets signal only from WTERMSIG, so this holds only when the launcher died by that
    // signal instead of exiting.
    EXPECT_EQ(r.signal, GetParam()) << "the launcher did not end by the signal it was sent";
    EXPECT_FALSE(folder.Exists("later"));
}

INSTANTIATE_TEST_SUITE_P(Stops, LauncherSignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Gives the test names the suffixes "Term" and "Int".
                             return std::string(info.param == SIGTERM ? "Term" : "Int");
                         });

TEST_F(LauncherRun, StepGroupThatIgnoresTheSignalIsKilledAfterTheGrace) {
    // The script and the program it leaves running in its group both ignore SIGTERM.
    LaunchResult r =
        StopDuringFirstStep("trap '' TERM\nsleep 60 &\necho $! > child.txt\necho $$ > pid.txt\nwait", SIGTERM);
    pid_t step = PidFrom("pid.txt");
    pid_t child = PidFrom("child.txt");
    ASSERT_GT(child, 1);
    const bool gone = AllGoneWithin({step, child}, 3000);
    // The step leads its group, so -step reaches the sleep too.
    if (!gone) ::kill(-step, SIGKILL);
    EXPECT_TRUE(gone) << "a step that ignores SIGTERM was left running after the grace";
    EXPECT_EQ(r.signal, SIGTERM);
    EXPECT_GE(r.elapsedMs, 1900) << "the step was not given its grace";
    EXPECT_FALSE(folder.Exists("later"));
}

TEST_F(LauncherRun, ProgramThatOutlivesItsScriptGetsTheGraceToFinish) {
    // The script ends on SIGTERM at once; the program it started takes a second
    // to put its work away, as the title saving its preferences does. 300 ms
    // after the start its trap is set.
    LaunchResult r = StopDuringFirstStep("sh -c \"trap 'sleep 1; echo saved > saved.txt; exit 0' TERM; "
                                         "while :; do sleep 0.1; done\" &\necho $$ > pid.txt\nwait",
                                         SIGTERM, 300);
    // saved.txt is written one second after the SIGTERM reaches the inner program; finding it
    // right after Wait means the launcher outlasted that work.
    EXPECT_EQ(r.signal, SIGTERM);
    EXPECT_EQ(folder.ReadText("saved.txt"), "saved") << "the launcher ended before the program had finished";
    // Stops the inner loop if it is still running.
    folder.KillGroupFrom("pid.txt");
}

TEST_F(LauncherRun, StepReadsTheTerminalTheLauncherRunsOn) {
    // read takes standard input, which the launcher's step inherits from the terminal.
    folder.WriteScript("ask.sh", "read answer; echo \"$answer\" > '" + folder.File("answer.txt") + "'");
    MarkerScript("next.sh", "next");
    folder.WriteSettings("[Launcher]\nApp0=<SRCDIR>ask.sh\nApp1=<SRCDIR>next.sh\n");
    int master = -1;
    pid_t launcher = folder.StartOnTerminal(master);
    // The terminal keeps "blue\n" until the step reads it, so writing it before the step starts is
    // enough.
    ASSERT_EQ(::write(master, "blue\n", 5), 5);
    // Keep the terminal's output drained while the launcher runs.
    int status = 0;
    bool ended = false;
    // Up to 1000 looks of a 20 ms poll each, about 20 s; a failing read (the terminal closed)
    // sleeps 20 ms instead of spinning.
    for (int look = 0; look < 1000 && !ended; ++look) {
        char buffer[256];
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 20) > 0 && ::read(master, buffer, sizeof buffer) < 0) ::usleep(20000);
        ended = ::waitpid(launcher, &status, WNOHANG) == launcher;
    }
    // Kills and reaps a launcher still running, so it cannot outlive the test.
    if (!ended) {
        ::kill(launcher, SIGKILL);
        ::waitpid(launcher, &status, 0);
    }
    EXPECT_TRUE(ended) << "the launcher was still waiting for a step stopped at its terminal read";
    ::close(master);
    EXPECT_EQ(folder.ReadText("answer.txt"), "blue") << "the step could not read the terminal";
    EXPECT_TRUE(folder.Exists("next"));
}

// --- The temporary-folder wait ---

struct TempWaitCase {
    // The suffix of the test's name.
    const char* name;
    // WaitTimeMax0 as it is written in the settings.
    const char* waitTimeMax;
    // The least elapsed time the run must show.
    int64_t atLeastMs;
};

class LauncherTempWait : public LauncherRun, public ::testing::WithParamInterface<TempWaitCase> {};

TEST_P(LauncherTempWait, EndsAfterWaitTimeMaxWhenNothingIsRemoved) {
    MarkerScript("step.sh", "step");
    // Nothing in TempFolder() changes, so the wait can end only at WaitTimeMax0: "2" must take at
    // least 1900 ms.
    folder.WriteSettings(std::string("[Launcher]\nApp0=<SRCDIR>step.sh\nWaitMessage0=please wait\nWaitTimeMax0=") +
                         GetParam().waitTimeMax + "\n");
    LaunchResult r = folder.Run();
    ExpectCleanExit(r);
    EXPECT_TRUE(folder.Exists("step"));
    EXPECT_GE(r.elapsedMs, GetParam().atLeastMs);
    EXPECT_LT(r.elapsedMs, kQuickMs) << "the wait did not use WaitTimeMax (default 15 s)";
}

INSTANTIATE_TEST_SUITE_P(Limits, LauncherTempWait,
                         ::testing::Values(TempWaitCase{"TwoSeconds", "2", 1900},
                                           TempWaitCase{"OneSecond", "1", 900},
                                           // negative counts as 0: one look after a second
                                           TempWaitCase{"Negative", "-5", 900}),
                         [](const ::testing::TestParamInfo<TempWaitCase>& info) { return std::string(info.param.name); });

// --- Bad settings and the command line ---

enum class BadSettings { Missing, Empty, Binary, Folder, Pipe };

// Indexed by the enum's order, so kNames must list the values in the same order.
std::string BadSettingsName(const ::testing::TestParamInfo<BadSettings>& info) {
    static const char* const kNames[] = {"Missing", "Empty", "Binary", "Folder", "Pipe"};
    return kNames[static_cast<int>(info.param)];
}

class BadSettingsFile : public LauncherRun, public ::testing::WithParamInterface<BadSettings> {};

TEST_P(BadSettingsFile, EndsAtOnceAndRunsNothing) {
    // A script named after a key, so a misread settings file could still run it.
    MarkerScript("App0", "ran");  // a program that a misread key could name
    std::string path = folder.File("Marbleknot.ini");
    switch (GetParam()) {
        case BadSettings::Missing: break;
        case BadSettings::Empty: folder.WriteSettings(""); break;
        case BadSettings::Binary: {
            std::string bytes;
            // 131 is odd, so each run of 256 bytes holds every byte value once; 4096 bytes hold
            // each value 16 times.
            for (int i = 0; i < 4096; ++i) bytes.push_back(static_cast<char>((i * 131 + 7) % 256));
            folder.WriteSettings(bytes);
            break;
        }
        case BadSettings::Folder: std::filesystem::create_directory(path); break;
        // A FIFO with no writer, on which a plain open for reading blocks; the elapsed bound below
        // catches a launcher stuck there.
        case BadSettings::Pipe: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
    }
    LaunchResult r = folder.Run();
    ExpectCleanExit(r);
    EXPECT_LT(r.elapsedMs, kQuickMs);
    EXPECT_FALSE(folder.Exists("ran"));
    std::string said = folder.ReadText("stderr.txt");
    EXPECT_NE(said.find("Marbleknot.ini"), std::string::npos) << said;
    // Both the settings file's name and "nothing to run" must reach standard error.
    EXPECT_NE(said.find("nothing to run"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Files, BadSettingsFile,
                         ::testing::Values(BadSettings::Missing, BadSettings::Empty, BadSettings::Binary,
                                           BadSettings::Folder, BadSettings::Pipe),
                         BadSettingsName);

TEST_F(LauncherRun, HelpDescribesTheSettingsFileAndRunsNothing) {
    MarkerScript("step.sh", "step");
    folder.WriteSettings("[Launcher]\nApp0=<SRCDIR>step.sh\n");
    ExpectCleanExit(folder.Run({}, {"--help"}));
    // Help goes to standard output, which Run keeps in stdout.txt.
    std::string help = folder.ReadText("stdout.txt");
    for (const char* word : {"Marbleknot.ini", "[Launcher]", "App<n>", "SearchDir<n>", "WaitMessage<n>",
                             "WaitTimeMax<n>", "WaitWinTitle<n>", "<SRCDIR>", "<TARGETDIR>"}) {
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
    EXPECT_FALSE(folder.Exists("step"));
}

TEST_F(LauncherRun, VersionNamesTheLicenceAndRunsNothing) {
    MarkerScript("step.sh", "step");
    folder.WriteSettings("[Launcher]\nApp0=<SRCDIR>step.sh\n");
    ExpectCleanExit(folder.Run({}, {"--version"}));
    // Compares the whole text exactly, not just a part of it.
    EXPECT_EQ(folder.ReadText("stdout.txt") + "\n", project::VersionText("launcher"));  // ReadText drops the last newline
    EXPECT_FALSE(folder.Exists("step"));
}

TEST_F(LauncherRun, OtherArgumentsChangeNothing) {
    MarkerScript("step.sh", "step");
    folder.WriteSettings("[Launcher]\nApp0=<SRCDIR>step.sh\n");
    // Neither "-h" nor a key=value argument may change the run; the step must still run from the
    // settings file.
    ExpectCleanExit(folder.Run({}, {"--frobnicate", "-h", "App0=elsewhere"}));
    EXPECT_TRUE(folder.Exists("step"));
}

// --- Under an X server ---

class LauncherOnDisplay : public LauncherRun {
protected:
    void SetUp() override {
        // A skip in SetUp skips the test body; the server member is still destroyed afterwards.
        if (!xvfb.Start()) GTEST_SKIP() << "Xvfb is not installed or did not start (scripts/install-deps.sh installs it)";
    }
    // Run drops the inherited DISPLAY, so the server's display must be passed as an override.
    std::map<std::string, std::string> Display() const { return {{"DISPLAY", xvfb.Display()}}; }
    std::string WindowTool() const { return LAUNCHER_TEST_WINDOW_PATH; }

    test::XvfbServer xvfb;
};

TEST_F(LauncherOnDisplay, WindowWaitMovesOnOnlyAfterTheWindowHasGone) {
    // opener.sh starts the window tool in the background and ends at once, so the launcher reaches
    // the window wait while the window is still shown.
    folder.WriteScript("opener.sh", "'" + WindowTool() + "' show 'Mk Test Window 42' 2500 '" +
                                        folder.File("shown") + "' '" + folder.File("gone") + "' &");
    // Records whether "gone" already existed when the next step started.
    folder.WriteScript("after.sh", "if [ -f gone ]; then echo after-gone; else echo too-early; fi > seen.txt");
    folder.WriteSettings(
        "[Launcher]\nApp0=<SRCDIR>opener.sh\nWaitWinTitle0=Test Window 4\nApp1=<SRCDIR>after.sh\n");
    LaunchResult r = folder.Run(Display());
    ExpectCleanExit(r);
    EXPECT_TRUE(folder.Exists("shown"));
    EXPECT_EQ(folder.ReadText("seen.txt"), "after-gone");
    // Never seeing the window would have cost 11 looks and one more: 12 s.
    EXPECT_LT(r.elapsedMs, kQuickMs) << "the launcher did not notice the window";
}

TEST_F(LauncherOnDisplay, BlackWindowCoversTheScreenWhileStepsRun) {
    folder.WriteScript("probe.sh", "'" + WindowTool() + "' probe '" + folder.File("during.txt") + "'");
    folder.WriteSettings("[Launcher]\nApp0=<SRCDIR>probe.sh\n");
    ExpectCleanExit(folder.Run(Display()));
    EXPECT_EQ(folder.ReadText("during.txt"), "covering=1 black=1");
    // Probes again with the launcher ended, expecting nothing left covering the screen.
    ASSERT_EQ(test::RunWithDisplay({WindowTool(), "probe", folder.File("after.txt")}, xvfb.Display()), 0);
    EXPECT_EQ(folder.ReadText("after.txt"), "covering=0 black=0");
}

}  // namespace
