// SPDX-License-Identifier: GPL-3.0-or-later
// launcher: runs the programs listed in "Marbleknot.ini" next to it, one after
// another, behind a black full-screen window.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "launcher/LauncherStrings.h"
#include "launcher/PosixStepHost.h"
#include "launcher/Profile.h"
#include "launcher/Steps.h"
#include "launcher/XSession.h"
#include "project/ProjectInfo.h"

namespace {

constexpr const char* kHelp = R"(Usage: launcher [--help | --version]

Runs the programs listed in the settings file "Marbleknot.ini", which lies in
the launcher's own folder, one after another behind a black full-screen window,
then quits. It reads no other option; on standard error it says why a step
was skipped or why there was nothing to run. Its exit status is 0.

Settings file: section [Launcher]; section and key names are compared without
regard to case; values are cut to 259 characters. For each step n = 0, 1, 2, ...
(written without leading zeros: App0, App1, ...):

  App<n>           program to start: its path alone (no arguments, no shell).
                   The first missing or empty App<n> ends the list. A program
                   that does not exist or cannot be started is skipped.
  SearchDir<n>     working directory of the program; default: the program's own
                   folder; an empty value: the launcher's current directory.
  WaitMessage<n>   any text: before step n, wait until the temporary folder
                   ($TMPDIR, else /tmp) has held fewer entries than at first for
                   five one-second looks in a row, or WaitTimeMax<n> has passed.
  WaitTimeMax<n>   seconds for that wait (default 15; a negative value counts
                   as 0, more than 3600 as 3600).
  WaitWinTitle<n>  text: after program n, wait (up to 11 one-second looks) for
                   a top-level window whose caption contains the text (with
                   regard to case), then until no such window is left.

Every program but the last is waited for until it ends; the last for at most
2 seconds. In App and SearchDir values, "<SRCDIR>" and "<TARGETDIR>" stand for
the launcher's folder with its trailing '/', and "//" becomes "/". Programs run
in a process group of their own, which holds the terminal while it runs when
the launcher was started in the foreground of one. A step that is the launcher
itself is skipped, and a launcher started by a step runs nothing. SIGTERM,
SIGINT or SIGHUP is passed on to the running program's process group, which
is given 2 seconds to end; what is still running then is killed (SIGKILL), and
the launcher ends. A last program already left running is not touched. Without
an X display the steps run without the window, and no window caption is ever
found.

Example:
  [Launcher]
  App0=<SRCDIR>setup/install.sh
  WaitWinTitle0=Installer
  App1=<SRCDIR>marbleknot
)";

// Set in the environment of every step, so that a launcher started by a step
// (through a script, say) does not run the same list again, and again.
constexpr const char* kNestedMark = "MARBLEKNOT_LAUNCHER_STEP";

// The folder of the launcher's own program file, with its trailing '/'.
std::string OwnDirectory() {
    // The path is read into a fixed buffer of 4096 bytes.
    std::vector<char> buffer(4096);
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink writes no NUL and cuts long paths silently. A result that fills the buffer may be
    // truncated, so it is treated like an error or an empty link: no folder.
    if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return {};
    std::string path(buffer.data(), static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    // "/a/b/launcher" gives "/a/b/"; a path without any '/' gives an empty folder.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
    // Arguments are checked in order and the first --help or --version wins; any other argument is
    // ignored.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs(project::VersionText("launcher").c_str(), stdout);
            return 0;
        }
    }
    // Any value counts, even an empty one, since only the variable's presence is tested.
    if (std::getenv(kNestedMark)) {
        std::fputs("launcher: started by a step of a launcher; the list is not run again\n", stderr);
        return 0;
    }
    ::setenv(kNestedMark, "1", 1);
    launcher::XSession x;
    // The result is not checked: a session without a display just sleeps in Idle and finds no
    // captions.
    x.Open();  // without a display the steps run all the same
    std::string ownDir = OwnDirectory();
    // Without its own folder the launcher knows no settings: an empty list.
    std::string settingsPath = ownDir + std::string(launcher::kSettingsFileName);
    // Kept as the reason when the folder is unknown, because Load is not called then. Otherwise
    // Load receives it, and an empty result means no reason was given.
    std::string problem = "the launcher's own folder is unknown";
    // With an empty folder, settingsPath is just the file name and the profile is empty, so the
    // message below names that file.
    launcher::Profile settings = ownDir.empty() ? launcher::Profile() : launcher::Profile::Load(settingsPath, problem);
    // Only App0 is tested; an empty value means RunSteps will run nothing, but it is still called.
    if (settings.GetString(launcher::kSection, std::string(launcher::kAppKey) + "0", "").empty()) {
        if (problem.empty()) problem = "no App0 in a [Launcher] section";
        std::fprintf(stderr, "launcher: %s: %s; nothing to run\n", settingsPath.c_str(), problem.c_str());
    }
    // The host is built on x, which both stay alive until main returns.
    launcher::PosixStepHost host(x);
    launcher::RunSteps(settings, ownDir, host);
    // Destroys the black window and closes the display before exit; the destructor would do the
    // same.
    x.Close();
    // The exit status is always 0, whether or not any step ran.
    return 0;
}
