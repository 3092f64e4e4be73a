// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The step runner's system on Linux: posix_spawn without a shell, waitpid polled
// against the time-out, the monotonic clock, and an XSession kept answered
// through every wait.
//
// SIGTERM, SIGINT and SIGHUP end the launcher: the signal is passed on to the
// running step's process group, which is given kStopGraceMs to end; what is left
// of the group then is killed (SIGKILL), and the launcher ends by the signal it
// got. A last step that the launcher has already left running is not touched. When the launcher runs in the foreground of a terminal, a
// step gets the terminal while it runs (it may read it), and the launcher takes
// it back afterwards.

#include "launcher/StepHost.h"
#include "launcher/XSession.h"

namespace launcher {

class PosixStepHost : public StepHost {
public:
    static constexpr uint32_t kStopGraceMs = 2000;

    // Installs the signal handlers.
    explicit PosixStepHost(XSession& x);

    std::string CurrentDirectory() override;
    void ChangeDirectory(const std::string& dir) override;
    bool FileExists(const std::string& path) override;
    bool IsOwnProgram(const std::string& path) override;
    std::optional<ProcessId> Start(const std::string& program, const std::string& workDir,
                                   std::string& error) override;
    void WaitForExit(ProcessId process, std::optional<uint32_t> timeoutMs) override;
    std::string TempFolder() override;
    size_t CountEntries(const std::string& folder) override;
    bool WindowCaptionShown(const std::string& text) override;
    void Report(const std::string& line) override;
    void Sleep(uint32_t ms) override;
    uint64_t NowMs() override;

private:
    // When a stop signal has come: passes it on to the group of `running` (when
    // >0), waits up to kStopGraceMs for the group to end, kills what is left, and
    // ends the launcher by that signal.
    void EndIfSignalled(ProcessId running);
    void TakeBackTerminal();

    XSession& x_;
    bool terminal_ = false;  // the launcher was started in the foreground of a terminal
};

}  // namespace launcher
