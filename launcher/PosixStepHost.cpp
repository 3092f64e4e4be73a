// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/PosixStepHost.h"

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "launcher/Captions.h"

extern char** environ;

namespace launcher {

namespace {

constexpr uint32_t kSlice = 50;  // longest time between looks at the window and the process
constexpr uint32_t kKillWaitMs = 1000;  // for a killed step's processes to be gone

// The stop signal that came, 0 while none: the one thing a signal handler may set.
volatile sig_atomic_t stopSignal = 0;

void OnStopSignal(int sig) { stopSignal = sig; }

void CatchUnlessIgnored(int sig) {
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) return;  // nohup and the like
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    ::sigaction(sig, &sa, nullptr);
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

void SleepMs(uint32_t ms) {
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    ::nanosleep(&ts, nullptr);
}

uint64_t MonotonicMs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

// Whether the process whose /proc stat file is `statPath` is in `group` and
// has not ended.
bool RunsInGroup(const std::string& statPath, pid_t group) {
    FILE* file = std::fopen(statPath.c_str(), "re");
    if (!file) return false;  // ended and reaped meanwhile
    char line[512];
    const size_t n = std::fread(line, 1, sizeof line - 1, file);
    std::fclose(file);
    line[n] = '\0';
    // "pid (name) state ppid pgrp ...": the name may hold anything but ends at the last ')'.
    const char* afterName = std::strrchr(line, ')');
    char state = 0;
    long parent = 0;
    long processGroup = 0;
    if (!afterName || std::sscanf(afterName + 1, " %c %ld %ld", &state, &parent, &processGroup) != 3) return false;
    return processGroup == group && state != 'Z' && state != 'X';
}

// Whether a process of `group` still runs. Ended ones that wait for their
// parent to reap them do not count: an orphan's new parent may be slow to.
bool GroupRuns(pid_t group) {
    DIR* proc = ::opendir("/proc");
    if (!proc) return ::kill(-group, 0) == 0;  // without /proc, ended ones count too
    bool runs = false;
    while (const dirent* e = ::readdir(proc)) {
        if (e->d_name[0] < '1' || e->d_name[0] > '9') continue;
        runs = RunsInGroup(std::string("/proc/") + e->d_name + "/stat", group);
        if (runs) break;
    }
    ::closedir(proc);
    return runs;
}

// Waits up to `ms` for every process of the group that `leader` (our child)
// leads to end, and reaps the leader. The other members are not our children:
// they have ended when none of the group runs.
bool WaitForGroupEnd(pid_t leader, uint64_t ms) {
    const uint64_t end = MonotonicMs() + ms;
    for (;;) {
        int status = 0;
        ::waitpid(leader, &status, WNOHANG);
        if (!GroupRuns(leader)) return true;
        if (MonotonicMs() >= end) return false;
        SleepMs(kSlice);
    }
}

}  // namespace

PosixStepHost::PosixStepHost(XSession& x) : x_(x) {
    terminal_ = ::isatty(STDIN_FILENO) == 1 && ::tcgetpgrp(STDIN_FILENO) == ::getpgrp();
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) CatchUnlessIgnored(sig);
}

std::string PosixStepHost::CurrentDirectory() {
    std::vector<char> buffer(4096);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size())) return buffer.data();
        if (errno != ERANGE || buffer.size() > (1u << 20)) return {};
        buffer.resize(buffer.size() * 2);
    }
}

void PosixStepHost::ChangeDirectory(const std::string& dir) {
    if (dir.empty() || ::chdir(dir.c_str()) != 0) return;  // stays where it was
}

bool PosixStepHost::FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PosixStepHost::IsOwnProgram(const std::string& path) {
    return SameFile(path, "/proc/self/exe");
}

std::optional<StepHost::ProcessId> PosixStepHost::Start(const std::string& program,
                                                        const std::string& workDir, std::string& error) {
    error = "out of resources";
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attrs;
    if (posix_spawn_file_actions_init(&actions) != 0) return std::nullopt;
    if (posix_spawnattr_init(&attrs) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return std::nullopt;
    }
    bool ready = workDir.empty() || posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str()) == 0;
    sigset_t none;
    sigemptyset(&none);
    ready = ready && posix_spawnattr_setflags(&attrs, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK) == 0 &&
            posix_spawnattr_setpgroup(&attrs, 0) == 0 && posix_spawnattr_setsigmask(&attrs, &none) == 0;
    // In its own group the step would be in the terminal's background and stop at
    // its first read; so it takes the terminal (done in the child, before exec).
    ready = ready && (!terminal_ || posix_spawn_file_actions_addtcsetpgrp_np(&actions, STDIN_FILENO) == 0);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    pid_t pid = 0;
    // posix_spawn, not posix_spawnp: the path is used as it stands, and a file the
    // kernel cannot run is not handed to a shell.
    int rc = ready ? posix_spawn(&pid, path.c_str(), &actions, &attrs, argv, environ) : -1;
    posix_spawnattr_destroy(&attrs);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        if (rc > 0) error = std::strerror(rc);
        return std::nullopt;
    }
    return pid;
}

void PosixStepHost::WaitForExit(ProcessId process, std::optional<uint32_t> timeoutMs) {
    const uint64_t start = NowMs();
    for (;;) {
        EndIfSignalled(process);
        int status = 0;
        pid_t r = ::waitpid(process, &status, WNOHANG);
        if (r == process || (r < 0 && errno != EINTR)) return TakeBackTerminal();
        uint64_t waited = NowMs() - start;
        if (timeoutMs && waited >= *timeoutMs) return;  // it runs on without us
        uint64_t slice = timeoutMs ? std::min<uint64_t>(kSlice, *timeoutMs - waited) : kSlice;
        x_.Idle(static_cast<int>(slice));
    }
}

std::string PosixStepHost::TempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

size_t PosixStepHost::CountEntries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    size_t count = 0;
    while (const dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) ++count;
    }
    ::closedir(dir);
    return count;
}

bool PosixStepHost::WindowCaptionShown(const std::string& text) {
    return AnyCaptionContains(x_.TopLevelCaptions(), text);
}

void PosixStepHost::Report(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

void PosixStepHost::EndIfSignalled(ProcessId running) {
    const int sig = stopSignal;
    if (sig == 0) return;
    if (running > 0) {
        ::kill(-running, sig);  // the step leads its own process group
        ::kill(-running, SIGCONT);  // a stopped step could not act on it
        // Whatever of the group ignores or outlasts the signal is not left behind.
        if (!WaitForGroupEnd(running, kStopGraceMs)) {
            ::kill(-running, SIGKILL);
            WaitForGroupEnd(running, kKillWaitMs);
        }
    }
    TakeBackTerminal();
    x_.Close();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
    ::_exit(128 + sig);  // only if the default action did not end us
}

void PosixStepHost::TakeBackTerminal() {
    if (!terminal_) return;
    // From the background tcsetpgrp would stop us with SIGTTOU unless it is blocked.
    sigset_t ttou, old;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    ::sigprocmask(SIG_BLOCK, &ttou, &old);
    ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

void PosixStepHost::Sleep(uint32_t ms) {
    const uint64_t end = NowMs() + ms;
    for (uint64_t now = NowMs(); now < end; now = NowMs()) {
        EndIfSignalled(0);
        x_.Idle(static_cast<int>(std::min<uint64_t>(kSlice, end - now)));
    }
}

uint64_t PosixStepHost::NowMs() { return MonotonicMs(); }

}  // namespace launcher
