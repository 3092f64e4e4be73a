// SPDX-License-Identifier: GPL-3.0-or-later
// A real marbleknot process killed while it saves its preferences: whenever the
// kill lands, the preference file is a complete one, the old or the new.
//
// The moments: the program runs headless and quits (Ctrl+Q saves, and so does the
// shut-down after it); the test watches the folder with inotify and sends SIGKILL
// right after the k-th change to the preference file or its temporary files, for
// k = 1, 2, ... until a run ends before its k-th change.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "resources/PrefsFormat.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TitleData.h"

extern char** environ;

namespace {

constexpr const char* kPrefsName = "Zozoziv.PRF";
constexpr int kMostChanges = 64;

// Whether an inotify event concerns the preference file or one of its temporary
// files (".Zozoziv.PRF.XXXXXX").
bool IsPrefsEvent(const inotify_event& event) {
    if (event.len == 0) return false;
    std::string name = event.name;
    return name == kPrefsName || name.starts_with(std::string(".") + kPrefsName + ".");
}

class PrefsKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::WriteSmallTitle(dir.Path());
        std::ofstream(script) << "wait 1000\nkey q ctrl\nwait 1000\n";
    }

    pid_t Start() {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> args{MARBLEKNOT_PATH, "--headless", "--script", script, "--data", dir.Path()};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        if (posix_spawn(&pid, MARBLEKNOT_PATH, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // Runs the program and kills it right after the k-th change to the preference
    // files (k = 0: never). True when it was killed, false when it ended first.
    bool RunAndKillAfter(int k) {
        int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        EXPECT_GE(watch, 0);
        ::inotify_add_watch(watch, dir.Path().c_str(),
                            IN_CREATE | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO |
                                IN_DELETE);
        pid_t pid = Start();
        EXPECT_GT(pid, 0);
        bool killed = false;
        int changes = 0;
        int status = 0;
        // At most a minute: a run that hangs is killed and fails the test below.
        for (int look = 0; look < 6000 && !killed; ++look) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                ::close(watch);
                return false;
            }
            pollfd p{watch, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0) continue;
            alignas(inotify_event) std::array<char, 8192> buffer;
            ssize_t n = ::read(watch, buffer.data(), buffer.size());
            for (ssize_t at = 0; at < n && !killed;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                if (IsPrefsEvent(*event) && ++changes == k) killed = ::kill(pid, SIGKILL) == 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        if (!killed) ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        ::close(watch);
        EXPECT_TRUE(killed) << "no " << k << "th change within a minute";
        return true;
    }

    // Temporary files a killed save left behind; the next save removes its own
    // (a unit test shows that), these are removed here so that every run sees the
    // same folder.
    void RemoveTemporaries() {
        for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
            if (e.path().filename().string().starts_with(std::string(".") + kPrefsName)) {
                std::filesystem::remove(e.path());
            }
        }
    }

    test::TempDir dir;
    const std::string script = dir.File("quit.script");
    const std::string prefs = dir.File(kPrefsName);
};

TEST_F(PrefsKillTest, KilledAtAnyMomentOfASaveLeavesACompleteFile) {
    // A first run writes the file that the killed runs save over.
    ASSERT_FALSE(RunAndKillAfter(0));
    const std::vector<uint8_t> complete = test::ReadBytes(prefs);
    ASSERT_EQ(complete.size(), kGeneralPrefsSize + TitlePrefs::kSize);

    int killedRuns = 0;
    for (int k = 1; k <= kMostChanges; ++k) {
        if (!RunAndKillAfter(k)) break;
        ++killedRuns;
        ASSERT_TRUE(std::filesystem::exists(prefs)) << "killed after change " << k;
        EXPECT_EQ(test::ReadBytes(prefs), complete) << "killed after change " << k << ": an incomplete file";
        RemoveTemporaries();
    }
    // Each save changes the files several times (a temporary file written, renamed
    // over the old one): the kills fell inside the saves, not only before them.
    EXPECT_GE(killedRuns, 4);
}

}  // namespace
