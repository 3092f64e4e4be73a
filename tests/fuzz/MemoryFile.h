#pragma once
// A file that lives in memory (memfd), for fuzz targets whose code under test
// opens a path: each input is written in place, so that no disk is touched and
// no file is made per input.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

class MemoryFile {
public:
    explicit MemoryFile(const char* name) : fd_(::memfd_create(name, MFD_CLOEXEC)) {
        if (fd_ >= 0) path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~MemoryFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // The file's contents become the bytes; false when the file could not be made.
    // Written over the old contents and then cut to length, so that the pages the
    // file already has are used again rather than freed and made anew each input.
    bool Hold(const uint8_t* data, size_t size) {
        if (fd_ < 0) return false;
        if (size > 0 && ::pwrite(fd_, data, size, 0) != static_cast<ssize_t>(size)) return false;
        return ::ftruncate(fd_, static_cast<off_t>(size)) == 0;
    }
    // The name that opens the file.
    const std::string& Path() const { return path_; }

private:
    int fd_;
    std::string path_;
};

}  // namespace fuzz
