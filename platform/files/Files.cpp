// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/Files.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <climits>
#include <memory>
#include <vector>

namespace platform {

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
    if (this != &other) {
        Close();
        file_ = other.file_;
        other.file_ = nullptr;
    }
    return *this;
}

// Opens a regular file; anything else (a folder, a pipe, a device) is refused at
// once, as a file that cannot be read.
bool BinaryFile::Open(const std::string& path) {
    Close();
    // O_NONBLOCK: opening a named pipe must not wait for a writer. Only a regular
    // file is read: a folder reports a length no read can fill, a pipe or a device
    // may never end.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        return false;
    }
    file_ = ::fdopen(fd, "rb");
    if (!file_) ::close(fd);
    return file_ != nullptr;
}

bool BinaryFile::Close() {
    if (!file_) return true;
    bool ok = std::fclose(file_) == 0;
    file_ = nullptr;
    return ok;
}

bool BinaryFile::Seek(uint64_t offset) {
    if (!file_ || offset > static_cast<uint64_t>(LONG_MAX)) return false;
    return std::fseek(file_, static_cast<long>(offset), SEEK_SET) == 0;
}

std::optional<uint64_t> BinaryFile::SeekEnd() {
    if (!file_ || std::fseek(file_, 0, SEEK_END) != 0) return std::nullopt;
    long length = std::ftell(file_);
    if (length < 0) return std::nullopt;
    return static_cast<uint64_t>(length);
}

bool BinaryFile::Read(void* buffer, size_t count) {
    if (!file_) return false;
    if (count == 0) return true;
    return std::fread(buffer, 1, count, file_) == count;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string ResolveTitleFileName(const std::string& path) {
    if (FileExists(path)) return path;
    size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return path;
    std::string found;
    while (dirent* e = ::readdir(dir)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(dir);
    if (found.empty()) return path;
    return (slash == std::string::npos ? std::string() : folder) + found;
}

std::string ExecutableDirectory() {
    std::vector<char> buffer(PATH_MAX + 1, '\0');
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), PATH_MAX);
    if (n <= 0) return "./";
    std::string path(buffer.data(), static_cast<size_t>(n));
    return path.substr(0, path.find_last_of('/') + 1);
}


std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path) {
    BinaryFile file;
    if (!file.Open(path)) return std::nullopt;
    auto length = file.SeekEnd();
    if (!length || !file.Seek(0)) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(*length));
    if (!file.Read(bytes.data(), bytes.size())) return std::nullopt;
    return bytes;
}

bool WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return false;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return false;
    return std::fclose(file.release()) == 0;
}

namespace {

constexpr size_t kTempSuffix = 6;  // the XXXXXX of mkstemp

// Removes temporary files of an earlier replacement of `name` in `folder` that a
// killed run left behind: ".NAME.XXXXXX", regular, and this user's own.
void RemoveStaleTemporaries(const std::string& folder, const std::string& name) {
    const std::string prefix = "." + name + ".";
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        std::string entry = e->d_name;
        if (entry.size() != prefix.size() + kTempSuffix || !entry.starts_with(prefix)) continue;
        struct stat st {};
        std::string stale = folder + entry;
        if (::lstat(stale.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
            ::unlink(stale.c_str());
        }
    }
    ::closedir(dir);
}

// The file a replacement writes: `path` itself, or for a symbolic link the file it
// names, so that the link stays a link. nullopt for a link that leads nowhere.
std::optional<std::string> ReplacementTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::unique_ptr<char, void (*)(void*)> real(::realpath(path.c_str(), nullptr), std::free);
    if (!real) return std::nullopt;
    return std::string(real.get());
}

}  // namespace

// A symbolic link is written through (its target is replaced; a link to nowhere
// fails). Temporary files of this name that a killed run left behind are removed
// first.
bool ReplaceFileAtomically(const std::string& original, std::span<const uint8_t> bytes) {
    std::optional<std::string> target = ReplacementTarget(original);
    if (!target) return false;
    const std::string& path = *target;
    size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    RemoveStaleTemporaries(folder, name);
    std::string temp = folder + "." + name + ".XXXXXX";
    std::vector<char> templ(temp.begin(), temp.end());
    templ.push_back('\0');
    int fd = ::mkstemp(templ.data());
    if (fd < 0) return false;
    temp = templ.data();
    struct stat old {};
    mode_t mode = ::stat(path.c_str(), &old) == 0 ? ((old.st_mode & 07777) | S_IWUSR) : 0644;
    bool ok = ::fchmod(fd, mode) == 0;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace platform
