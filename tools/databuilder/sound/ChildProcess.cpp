// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/sound/ChildProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace databuilder {

namespace {

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        ssize_t n = write(fd, bytes.data(), bytes.size());
        // An interrupted write is retried. A partial write advances the span and loops.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes = bytes.subspan(static_cast<size_t>(n));
    }
    return true;
}

// Reading stops at end of file, which comes once every write end of the pipe is closed, or at a
// read error.
std::string ReadUntilClosed(int fd) {
    std::string bytes;
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
}

}  // namespace

bool ByteReader::ReadBytes(void* out, size_t size) {
    // All or nothing: when too few bytes are left, nothing is copied and the position stays put.
    if (size > Left()) return false;
    if (size > 0) std::memcpy(out, bytes_.data() + at_, size);
    at_ += size;
    return true;
}

std::string RunInChild(const std::function<int(const std::function<bool(std::span<const uint8_t>)>& send)>& work,
                       const std::function<std::string(int code)>& describe) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("cannot start a synthesiser: no pipe");
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        throw std::runtime_error("cannot start a synthesiser: no process");
    }
    if (child == 0) {
        // Nothing may leave the child but its exit code: an exception unwinding
        // here would run the parent's code a second time.
        close(fds[0]);
        // Starts as a failure, so a throw from work still exits non-zero.
        int code = 1;
        try {
            code = work([&](std::span<const uint8_t> bytes) { return WriteAll(fds[1], bytes); });
        } catch (...) {
            code = 1;
        }
        close(fds[1]);
        _exit(code);
    }
    // The parent must close its own write end. Otherwise the pipe keeps a writer and
    // ReadUntilClosed never sees end of file.
    close(fds[1]);
    // Everything is read before waiting, so a child that writes more than the pipe holds is not
    // left blocked against a waiting parent.
    std::string bytes = ReadUntilClosed(fds[0]);
    close(fds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal has no exit status and counts as -1.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code != 0) throw std::runtime_error(describe(code));
    return bytes;
}

}  // namespace databuilder
