// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

namespace {

// Chooses the folder for lock files when none was given: $XDG_RUNTIME_DIR when it is set and not
// empty, else $TMPDIR, else /tmp. The result always ends in '/'.
std::string LockFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) return std::string(runtime) + "/";
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/";
}

// Keeps the name to a plain file name.
std::string SafeName(const std::string& name) {
    std::string out;
    for (char c : name) {
        // Every character outside a-z, A-Z, 0-9, '-' and '_' becomes '_', so "my app/1" gives
        // "my_app_1". A slash or a dot from the name never reaches the path.
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        out += plain ? c : '_';
    }
    return out;
}

}  // namespace

FileInstanceLock::~FileInstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool FileInstanceLock::Acquire(const std::string& name) {
    // A second call while the lock is held returns true without opening the file again.
    if (fd_ >= 0) return true;
    std::string folder = folder_.empty() ? LockFolder() : folder_;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // The user id goes into the name only when the default folder falls back to the temporary
    // folder. For uid 1000 and name "x" this gives "x-1000.lock".
    bool shared = folder_.empty() && !(runtime && *runtime);
    std::string path = folder + SafeName(name) + (shared ? "-" + std::to_string(::getuid()) : "") + ".lock";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // Without a lock file to hold, the caption lookup alone decides.
    if (fd < 0) return true;
    // The flock is non-blocking: when another process holds it, this fails at once and the call
    // answers false.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // The descriptor stays open until the destructor. Closing it releases the lock.
    fd_ = fd;
    return true;
}

}  // namespace platform
