// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the real launcher program from a temporary folder of its own, with a
// settings file and small shell scripts as the programs it starts; and an Xvfb
// server for the tests that need a display.

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace test {

struct LaunchResult {
    bool exited = false;   // false: killed by a signal, or after the guard time
    int status = -1;       // exit status when exited
    int signal = 0;        // the signal that ended it, when one did (SIGKILL: the guard)
    int64_t elapsedMs = 0;
};

class LauncherFolder {
public:
    // Copies the launcher (LAUNCHER_PATH) into a fresh folder; makes tmp/ there
    // for the launcher's TMPDIR.
    LauncherFolder();
    ~LauncherFolder();

    // The folder as the launcher sees it: resolved, with a trailing '/'.
    const std::string& Dir() const { return dir_; }
    std::string File(const std::string& name) const { return dir_ + name; }
    std::string TempFolder() const { return dir_ + "tmp"; }

    void WriteSettings(const std::string& text) const;
    // A "#!/bin/sh" script at `relative` (folders made as needed), executable.
    void WriteScript(const std::string& relative, const std::string& body, bool executable = true) const;
    bool Exists(const std::string& relative) const;
    // The file's text without its trailing newline; "" when missing.
    std::string ReadText(const std::string& relative) const;
    // Kills the process group whose leader's pid a script wrote to `relative`.
    void KillGroupFrom(const std::string& relative) const;

    // Runs the launcher from "/" with TMPDIR = TempFolder(), no DISPLAY unless
    // `env` gives one, standard output in the file "stdout.txt" and standard
    // error in "stderr.txt".
    LaunchResult Run(const std::map<std::string, std::string>& env = {},
                     const std::vector<std::string>& args = {}) const;
    // Starts the launcher as Run does and answers its pid, without waiting.
    pid_t Start() const;
    // Starts the launcher as Run does, on a new pseudo-terminal that is its
    // controlling terminal with the launcher in the foreground; `master` gets the
    // terminal's other end (the caller closes it).
    pid_t StartOnTerminal(int& master) const;
    // Waits for a started launcher, killing it after `guardMs`.
    static LaunchResult Wait(pid_t pid, int64_t guardMs);
    // Waits up to `ms` for the file to appear (and hold a line).
    bool WaitForText(const std::string& relative, int64_t ms) const;

private:
    TempDir temp_;
    std::string dir_;
};

// An Xvfb server on a display number of its own choosing, white root window.
class XvfbServer {
public:
    ~XvfbServer();
    // False when Xvfb is not installed or did not start.
    bool Start(int width = 640, int height = 480);
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Runs `argv` (no shell) with DISPLAY set and waits for it; the exit status or -1.
int RunWithDisplay(const std::vector<std::string>& argv, const std::string& display);

}  // namespace test
