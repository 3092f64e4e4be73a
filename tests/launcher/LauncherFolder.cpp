// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/launcher/LauncherFolder.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

// The process's own environment; Environment copies it as the starting point for every child
// spawned here.
extern char** environ;

namespace test {

namespace {

// Run and RunWithDisplay pass this to Reap; Wait takes its guard from the caller instead.
constexpr int64_t kGuardMs = 40000;  // a launcher still running by then has hung

// Uses the steady clock so changes to the wall clock cannot bend a measured wait; only the
// difference between two calls means anything.
int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SleepMs(long ms) {
    // Splits milliseconds into seconds and nanoseconds, e.g. 1500 gives {1, 500000000}; when a
    // signal interrupts nanosleep it writes the remainder back into ts, so the loop sleeps only
    // what is left.
    timespec ts{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0) {
    }
}

// Keeps every inherited entry whose name is neither overridden nor in `removed`, then appends the
// overrides, so an overridden name appears once with the new value; an entry without '=' counts as
// a name on its own.
std::vector<std::string> Environment(const std::map<std::string, std::string>& overrides,
                                     const std::vector<std::string>& removed) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        bool drop = overrides.count(name) > 0;
        for (const std::string& r : removed) drop = drop || name == r;
        if (!drop) env.push_back(entry);
    }
    for (const auto& [name, value] : overrides) env.push_back(name + "=" + value);
    return env;
}

// The pointers point into the strings' own buffers and end with the null argv and envp require, so
// `strings` must stay alive and unresized while they are used.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Answers the first PATH directory holding an executable `program`, "/usr/bin:/bin" when PATH is
// unset, and "" when none matches.
std::string FindInPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        std::string candidate = dir + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// Spawns argv; stdout to `stdoutPath` when given; answers the pid or -1.
pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> env, const std::string& workDir,
            const std::string& stdoutPath, int keepFd = -1, const std::string& stderrPath = {}) {
    // The child applies the actions in the order they are added: the chdir first, so a relative
    // output path would resolve in workDir; callers pass absolute paths under dir_.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    if (!stdoutPath.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    if (!stderrPath.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    // Gives the child `keepFd` as descriptor 3, which "-displayfd 3" refers to; the dup2 copy
    // loses close-on-exec while the pipe2 original keeps it.
    if (keepFd >= 0) posix_spawn_file_actions_adddup2(&actions, keepFd, 3);
    std::vector<char*> args = Pointers(argv);
    std::vector<char*> envp = Pointers(env);
    pid_t pid = -1;
    // argv[0] is used as the path itself, with no PATH search, so it must name the file.
    int rc = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Waits for `pid` up to `guardMs`, then kills it.
LaunchResult Reap(pid_t pid, int64_t guardMs) {
    // Polls with WNOHANG every 10 ms instead of blocking, so the guard can still be enforced; on a
    // guard kill exited stays false and status stays -1.
    LaunchResult result;
    const int64_t start = NowMs();
    for (;;) {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            result.exited = WIFEXITED(status);
            result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            break;
        }
        if (NowMs() - start > guardMs) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            result.signal = SIGKILL;
            break;
        }
        SleepMs(10);
    }
    // Measured from the start of Reap, so it also includes up to about 10 ms of polling delay.
    result.elapsedMs = NowMs() - start;
    return result;
}

}  // namespace

LauncherFolder::LauncherFolder() {
    // canonical resolves symlinks in the temporary path, so dir_ equals what "pwd -P" prints
    // inside a script, as the working-directory tests compare.
    dir_ = std::filesystem::canonical(temp_.Path()).string() + "/";
    std::filesystem::copy_file(LAUNCHER_PATH, dir_ + "launcher");
    // Made before any run, because Run, Start and StartOnTerminal all point TMPDIR here.
    std::filesystem::create_directory(TempFolder());
}

LauncherFolder::~LauncherFolder() = default;

void LauncherFolder::WriteSettings(const std::string& text) const {
    // Truncates any earlier settings; binary mode writes the bytes unchanged, and the temporary
    // stream closes at the end of the statement.
    std::ofstream(dir_ + "Marbleknot.ini", std::ios::binary) << text;
}

void LauncherFolder::WriteScript(const std::string& relative, const std::string& body,
                                 bool executable) const {
    std::filesystem::path path = dir_ + relative;
    std::filesystem::create_directories(path.parent_path());
    // The body is followed by a newline, so a body without one still ends its last line.
    std::ofstream(path, std::ios::binary) << "#!/bin/sh\n" << body << "\n";
    ::chmod(path.c_str(), executable ? 0755 : 0644);
}

bool LauncherFolder::Exists(const std::string& relative) const {
    return std::filesystem::exists(dir_ + relative);
}

std::string LauncherFolder::ReadText(const std::string& relative) const {
    // A missing file leaves the stream unopened; inserting its rdbuf then writes nothing, so the
    // answer is "".
    std::ifstream in(dir_ + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
}

void LauncherFolder::KillGroupFrom(const std::string& relative) const {
    // atoi gives 0 for empty or non-numeric text; requiring pid > 1 keeps kill(-0) (the test's own
    // group) and kill(-1) (every process it may signal) from happening.
    int pid = std::atoi(ReadText(relative).c_str());
    if (pid > 1) ::kill(-pid, SIGKILL);
}

LaunchResult LauncherFolder::Run(const std::map<std::string, std::string>& env,
                                 const std::vector<std::string>& args) const {
    std::map<std::string, std::string> overrides = env;
    // emplace leaves an existing key alone, so a TMPDIR the caller put in `env` wins.
    overrides.emplace("TMPDIR", TempFolder());
    std::vector<std::string> argv{dir_ + "launcher"};
    argv.insert(argv.end(), args.begin(), args.end());
    // DISPLAY is removed from the inherited environment, but one given in `env` is appended again
    // as an override; the working directory is "/" so the launcher cannot rely on starting in
    // dir_.
    pid_t pid = Spawn(argv, Environment(overrides, {"DISPLAY"}), "/", dir_ + "stdout.txt", -1,
                      dir_ + "stderr.txt");
    if (pid < 0) throw std::runtime_error("cannot start the launcher");
    return Reap(pid, kGuardMs);
}

pid_t LauncherFolder::Start() const {
    pid_t pid = Spawn({dir_ + "launcher"}, Environment({{"TMPDIR", TempFolder()}}, {"DISPLAY"}), "/",
                      dir_ + "stdout.txt", -1, dir_ + "stderr.txt");
    if (pid < 0) throw std::runtime_error("cannot start the launcher");
    return pid;
}

pid_t LauncherFolder::StartOnTerminal(int& master) const {
    // Everything the child needs is made before the fork.
    std::vector<std::string> env = Environment({{"TMPDIR", TempFolder()}}, {"DISPLAY"});
    std::vector<char*> envp = Pointers(env);
    std::vector<std::string> argv{dir_ + "launcher"};
    std::vector<char*> args = Pointers(argv);
    // forkpty makes the child a new session leader whose standard streams and controlling terminal
    // are the new terminal.
    pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        // The child only calls chdir, execve and _exit; _exit skips the parent's atexit handlers
        // and stdio buffers duplicated by the fork.
        if (::chdir("/") == 0) ::execve(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    if (pid < 0) throw std::runtime_error("cannot start the launcher on a terminal");
    return pid;
}

LaunchResult LauncherFolder::Wait(pid_t pid, int64_t guardMs) {
    return Reap(pid, guardMs);
}

bool LauncherFolder::WaitForText(const std::string& relative, int64_t ms) const {
    const int64_t start = NowMs();
    // Polls every 20 ms; a file holding only newlines counts as empty, since ReadText strips them.
    while (ReadText(relative).empty()) {
        if (NowMs() - start > ms) return false;
        SleepMs(20);
    }
    return true;
}

XvfbServer::~XvfbServer() {
    // pid_ stays -1 when Start was never called or Spawn failed.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

bool XvfbServer::Start(int width, int height) {
    std::string xvfb = FindInPath("Xvfb");
    if (xvfb.empty()) return false;
    int fds[2];
    // O_CLOEXEC keeps these ends out of other children; Xvfb gets its own copy as descriptor 3.
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    // -displayfd: Xvfb picks a free display number and writes it once it is ready.
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    pid_ = Spawn({xvfb, "-displayfd", "3", "-nolisten", "tcp", "-noreset", "-wr", "-screen", "0", screen},
                 Environment({}, {}), "", "/dev/null", fds[1]);
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const int64_t start = NowMs();
    // Reads one byte at a time for up to 15 s, stopping at the newline: "1\n" gives display_ ":1";
    // when Spawn failed, pid_ is -1 and the loop is skipped.
    while (pid_ > 0 && NowMs() - start < 15000) {
        if (::poll(&p, 1, 100) <= 0) continue;
        char c = 0;
        if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
        number.push_back(c);
    }
    ::close(fds[0]);
    if (number.empty()) return false;
    display_ = ":" + number;
    return true;
}

int RunWithDisplay(const std::vector<std::string>& argv, const std::string& display) {
    // Standard output is not redirected, and DISPLAY is the only change to the environment.
    pid_t pid = Spawn(argv, Environment({{"DISPLAY", display}}, {}), "", "");
    if (pid < 0) return -1;
    LaunchResult r = Reap(pid, kGuardMs);
    // -1 covers a failed spawn, a death by signal and a guard kill alike.
    return r.exited ? r.status : -1;
}

}  // namespace test
