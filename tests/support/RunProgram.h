// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a built program of the project and collects what it printed.

#include <string>
#include <vector>

namespace test {

struct RunResult {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Runs program with args (no shell), standard input empty. A program still
// running after a minute is killed and reported as status -1.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args);

// For desktop programs run by this process: no display to open (DISPLAY and
// WAYLAND_DISPLAY unset), no sound device (SDL's dummy driver), and the settings
// and the instance lock in folder, so that nothing of the machine's own is read
// or held.
void UseNoDisplayAndOwnSettings(const std::string& folder);

}  // namespace test
