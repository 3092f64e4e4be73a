// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lock that keeps a second copy of the program from starting, also where no X
// display is there to find the first copy's window. The desktop lock is a file in
// $XDG_RUNTIME_DIR (else the temporary folder, the user id in its name) held with
// flock for the life of the process; the lock ends with the process, so a crashed
// copy never blocks the next start.
//
// Called once, on the user-interface thread, by application start. The headless twin
// is in HeadlessInstanceLock.h.

#include <string>

namespace platform {

class IInstanceLock {
public:
    virtual ~IInstanceLock() = default;
    // True when this process now holds the lock called name (or held it already).
    virtual bool Acquire(const std::string& name) = 0;
};

class FileInstanceLock final : public IInstanceLock {
public:
    // folder: where lock files go, ending in '/'; empty chooses $XDG_RUNTIME_DIR or
    // the temporary folder.
    explicit FileInstanceLock(std::string folder = {}) : folder_(std::move(folder)) {}
    ~FileInstanceLock() override;
    FileInstanceLock(const FileInstanceLock&) = delete;
    FileInstanceLock& operator=(const FileInstanceLock&) = delete;
    bool Acquire(const std::string& name) override;

private:
    std::string folder_;
    int fd_ = -1;
};

}  // namespace platform
