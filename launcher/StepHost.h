// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the step runner needs from the system. The launcher's main thread makes
// every call, one at a time, in the order the steps need them; PosixStepHost is
// the real one, tests script their own.

#include <cstdint>
#include <optional>
#include <string>

namespace launcher {

class StepHost {
public:
    using ProcessId = int;

    virtual ~StepHost() = default;

    virtual std::string CurrentDirectory() = 0;
    // Failure leaves the current directory as it was.
    virtual void ChangeDirectory(const std::string& dir) = 0;
    virtual bool FileExists(const std::string& path) = 0;
    // Whether `path` is the launcher's own program file (so running it would
    // start the same list again, without end).
    virtual bool IsOwnProgram(const std::string& path) = 0;
    // Starts `program` (its path is the whole command: no shell, no arguments) in
    // `workDir` (the current directory when empty), in a new process group. On
    // failure `error` says why.
    virtual std::optional<ProcessId> Start(const std::string& program, const std::string& workDir,
                                           std::string& error) = 0;
    // Waits until the process ends, or at most `timeoutMs` when given.
    virtual void WaitForExit(ProcessId process, std::optional<uint32_t> timeoutMs) = 0;

    virtual std::string TempFolder() = 0;
    // Entries of `folder` other than "." and ".."; 0 when it cannot be listed.
    virtual size_t CountEntries(const std::string& folder) = 0;
    // Whether a top-level window's caption (as read into a 260-character buffer)
    // contains `text`, compared with regard to case.
    virtual bool WindowCaptionShown(const std::string& text) = 0;

    // Tells the person who started the launcher about a step it skipped.
    virtual void Report(const std::string& line) = 0;

    virtual void Sleep(uint32_t ms) = 0;
    // A millisecond counter that never goes back.
    virtual uint64_t NowMs() = 0;
};

}  // namespace launcher
