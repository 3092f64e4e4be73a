// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/FileSystem.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/clock/HeadlessClock.h"
#include "platform/files/Files.h"
#include "platform/files/HeadlessFileSystem.h"
#include "platform/files/Installation.h"

namespace platform {

namespace {

// Strips trailing slashes but keeps a lone "/" (size above 1), so "/a/b//" becomes "/a/b" and "/"
// stays "/"; both spellings of a folder then name the same thing for stat, mkdir, statvfs and the
// write-protect comparison.
std::string WithoutSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

bool DiskFileSystem::FileExists(const std::string& path) { return platform::FileExists(path); }

bool DiskFileSystem::FolderExists(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link that leads to a folder counts as a folder.
    return ::stat(WithoutSlash(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DiskFileSystem::FolderWritable(const std::string& path) {
    struct stat st {};
    // Only the owner's write bit is tested; group and other bits, and the caller's real rights,
    // play no part.
    return ::stat(WithoutSlash(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_IWUSR) != 0;
}

bool DiskFileSystem::MakeFolder(const std::string& path) {
    std::string folder = WithoutSlash(path);
    // A failed mkdir still succeeds when a folder is already there afterwards; a regular file at
    // that path makes it false.
    if (::mkdir(folder.c_str(), 0755) == 0) return true;
    return FolderExists(folder);
}

bool DiskFileSystem::MakeWritable(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    if (st.st_mode & S_IWUSR) return true;
    // The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file-type
    // bits before the owner's write bit is added.
    return ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool DiskFileSystem::CopyFile(const std::string& from, const std::string& to) {
    // Also rejects a source that is a folder or other non-regular file, which FileExists does not
    // count as a file.
    if (!platform::FileExists(from)) return false;
    std::error_code error;
    // The error_code overload reports failure through `error` instead of throwing.
    return std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error) && !error;
}

bool DiskFileSystem::DeleteFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

std::optional<uint64_t> DiskFileSystem::FileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<uint64_t>(st.st_size);
}

std::optional<uint64_t> DiskFileSystem::FreeSpace(const std::string& path) {
    struct statvfs vfs {};
    if (::statvfs(WithoutSlash(path).c_str(), &vfs) != 0) return std::nullopt;
    // Blocks free to unprivileged users times the fragment size: 1000 blocks of 4096 bytes give
    // 4,096,000.
    return static_cast<uint64_t>(vfs.f_bavail) * static_cast<uint64_t>(vfs.f_frsize);
}

std::optional<int64_t> DiskFileSystem::ModificationTime(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return static_cast<int64_t>(st.st_mtime);
}

int64_t DiskFileSystem::Now() { return static_cast<int64_t>(std::time(nullptr)); }

std::optional<std::vector<uint8_t>> DiskFileSystem::ReadFile(const std::string& path, size_t maxBytes) {
    BinaryFile file;
    if (!file.Open(path)) return std::nullopt;
    auto length = file.SeekEnd();
    if (!length || !file.Seek(0)) return std::nullopt;
    // A 10-byte file with maxBytes 4 reads 4 bytes; a 3-byte file reads 3; an empty file reads 0,
    // which Read accepts, giving an empty vector.
    size_t count = *length < maxBytes ? static_cast<size_t>(*length) : maxBytes;
    std::vector<uint8_t> bytes(count);
    if (!file.Read(bytes.data(), count)) return std::nullopt;
    return bytes;
}

bool DiskFileSystem::WriteFile(const std::string& path, std::span<const uint8_t> bytes) {
    return ReplaceFileAtomically(path, bytes);
}

std::optional<std::string> DiskFileSystem::TempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    std::string folder = tmp && *tmp ? tmp : "/tmp";
    if (!FolderExists(folder)) return std::nullopt;
    if (folder.back() != '/') folder += '/';
    return folder;
}

std::string DiskFileSystem::ProgramFolder() { return ExecutableDirectory(); }

std::vector<std::string> DiskFileSystem::InstalledDataFolders() { return platform::InstalledDataFolders(ProgramFolder()); }

bool DiskFileSystem::ProgramFolderShared() { return IsInstalledProgramFolder(ProgramFolder()); }

std::optional<std::string> DiskFileSystem::UserPrefsFolder() { return UserPrefsFolderFromEnvironment(); }

bool HeadlessFileSystem::FolderWritable(const std::string& path) {
    std::string folder = WithoutSlash(path);
    // Both sides are stripped of trailing slashes, so WriteProtect("/x/") also matches "/x".
    for (const std::string& p : protected_)
        if (WithoutSlash(p) == folder) return false;
    return DiskFileSystem::FolderWritable(path);
}

bool HeadlessFileSystem::CopyFile(const std::string& from, const std::string& to) {
    // The journal line is written before the injected failure, so failed copies are recorded too;
    // the clock also moves on for them.
    journal_.push_back("copy " + from + " -> " + to);
    if (clock_) clock_->Advance(copyMs_);
    if (copyFails_) return false;
    return DiskFileSystem::CopyFile(from, to);
}

bool HeadlessFileSystem::DeleteFile(const std::string& path) {
    journal_.push_back("delete " + path);
    if (deleteFails_) return false;
    return DiskFileSystem::DeleteFile(path);
}

std::optional<int64_t> HeadlessFileSystem::ModificationTime(const std::string& path) {
    auto real = DiskFileSystem::ModificationTime(path);
    auto set = mtimes_.find(path);
    // A set time applies only when the file really exists, and only under the exact path string it
    // was set with.
    if (!real || set == mtimes_.end()) return real;
    return set->second;
}

std::optional<uint64_t> HeadlessFileSystem::FreeSpace(const std::string& path) {
    // A set free space answers for every path.
    if (freeSpace_) return freeSpace_;
    return DiskFileSystem::FreeSpace(path);
}

}  // namespace platform
