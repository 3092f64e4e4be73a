// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files and folders as the title's installation logic sees them: existence, the
// read-only attribute, copy, delete, size, free space, modification time, folder
// creation, the temporary folder and the program's own folder.
//
// Called on the user-interface thread (start-up, preference files, resource file
// installation, the child-desktop lookup). Paths use '/'; folders returned end in
// '/'. The headless twin is in HeadlessFileSystem.h.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

class IFileSystem {
public:
    virtual ~IFileSystem() = default;

    virtual bool FileExists(const std::string& path) = 0;
    virtual bool FolderExists(const std::string& path) = 0;
    // Whether the folder's mode allows its owner to write (the permission bits, not
    // a probe: a superuser may write anywhere, but a write-protected folder stays
    // write-protected for the title).
    virtual bool FolderWritable(const std::string& path) = 0;
    // Creates one folder (its parent must exist); true when it exists afterwards.
    virtual bool MakeFolder(const std::string& path) = 0;
    // Clears the read-only state: adds the owner's write permission. False when the
    // file does not exist or cannot be changed.
    virtual bool MakeWritable(const std::string& path) = 0;
    // Copies, replacing an existing destination.
    virtual bool CopyFile(const std::string& from, const std::string& to) = 0;
    virtual bool DeleteFile(const std::string& path) = 0;
    virtual std::optional<uint64_t> FileSize(const std::string& path) = 0;
    // Free bytes for an unprivileged writer on the file system holding path.
    virtual std::optional<uint64_t> FreeSpace(const std::string& path) = 0;
    // Seconds since 1970.
    virtual std::optional<int64_t> ModificationTime(const std::string& path) = 0;
    virtual int64_t Now() = 0;
    // Reads at most maxBytes from the start of the file.
    virtual std::optional<std::vector<uint8_t>> ReadFile(const std::string& path, size_t maxBytes) = 0;
    // Replaces the file's content without ever leaving it half-written.
    virtual bool WriteFile(const std::string& path, std::span<const uint8_t> bytes) = 0;
    // $TMPDIR, else /tmp; nullopt when that folder does not exist.
    virtual std::optional<std::string> TempFolder() = 0;
    virtual std::string ProgramFolder() = 0;
    // The data folders of an installed copy (platform/files/Installation.h), which the
    // resource-folder search tries right after the program folder.
    virtual std::vector<std::string> InstalledDataFolders() { return {}; }
    // Whether the program folder is the bin/ folder of an installation, shared by
    // every user: the preference file then lives in UserPrefsFolder.
    virtual bool ProgramFolderShared() { return false; }
    // The user's own folder for the preference file of an installed copy.
    virtual std::optional<std::string> UserPrefsFolder() { return std::nullopt; }
};

class DiskFileSystem : public IFileSystem {
public:
    bool FileExists(const std::string& path) override;
    bool FolderExists(const std::string& path) override;
    bool FolderWritable(const std::string& path) override;
    bool MakeFolder(const std::string& path) override;
    bool MakeWritable(const std::string& path) override;
    bool CopyFile(const std::string& from, const std::string& to) override;
    bool DeleteFile(const std::string& path) override;
    std::optional<uint64_t> FileSize(const std::string& path) override;
    std::optional<uint64_t> FreeSpace(const std::string& path) override;
    std::optional<int64_t> ModificationTime(const std::string& path) override;
    int64_t Now() override;
    std::optional<std::vector<uint8_t>> ReadFile(const std::string& path, size_t maxBytes) override;
    bool WriteFile(const std::string& path, std::span<const uint8_t> bytes) override;
    std::optional<std::string> TempFolder() override;
    std::string ProgramFolder() override;
    std::vector<std::string> InstalledDataFolders() override;
    bool ProgramFolderShared() override;
    std::optional<std::string> UserPrefsFolder() override;
};

}  // namespace platform
