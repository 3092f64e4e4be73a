#pragma once
// The step runner's system on Linux: posix_spawn without a shell, waitpid polled
// against the time-out, the monotonic clock, and an XSession kept answered
// through every wait.

#include "launcher/StepHost.h"
#include "launcher/XSession.h"

namespace launcher {

class PosixStepHost : public StepHost {
public:
    explicit PosixStepHost(XSession& x) : x_(x) {}

    std::string CurrentDirectory() override;
    void ChangeDirectory(const std::string& dir) override;
    bool FileExists(const std::string& path) override;
    std::optional<ProcessId> Start(const std::string& program, const std::string& workDir) override;
    void WaitForExit(ProcessId process, std::optional<uint32_t> timeoutMs) override;
    std::string TempFolder() override;
    size_t CountEntries(const std::string& folder) override;
    bool WindowCaptionShown(const std::string& text) override;
    void Sleep(uint32_t ms) override;
    uint64_t NowMs() override;

private:
    XSession& x_;
};

}  // namespace launcher
