// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The headless file system works on real (temporary) folders but lets a test fix
// the clock of seconds, the temporary and program folders, the free space, and make
// a copy fail or take virtual time. Its methods are in FileSystem.cpp, beside the
// disk's that it passes on to.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/FileSystem.h"

namespace platform {

class HeadlessClock;

class HeadlessFileSystem final : public DiskFileSystem {
public:
    // The clock (if given) moves on by copyMilliseconds at every copy.
    explicit HeadlessFileSystem(HeadlessClock* clock = nullptr) : clock_(clock) {}

    bool FolderWritable(const std::string& path) override;
    bool CopyFile(const std::string& from, const std::string& to) override;
    bool DeleteFile(const std::string& path) override;
    std::optional<uint64_t> FreeSpace(const std::string& path) override;
    std::optional<int64_t> ModificationTime(const std::string& path) override;
    int64_t Now() override { return now_; }
    std::optional<std::string> TempFolder() override { return tempFolder_; }
    std::string ProgramFolder() override { return programFolder_; }
    std::vector<std::string> InstalledDataFolders() override { return installedData_; }
    bool ProgramFolderShared() override { return programFolderShared_; }
    std::optional<std::string> UserPrefsFolder() override { return userPrefsFolder_; }

    void SetNow(int64_t seconds) { now_ = seconds; }
    // The file's modification time as this file system reports it (the file must exist).
    void SetModificationTime(const std::string& path, int64_t seconds) { mtimes_[path] = seconds; }
    void SetTempFolder(std::optional<std::string> folder) { tempFolder_ = std::move(folder); }
    void SetProgramFolder(std::string folder) { programFolder_ = std::move(folder); }
    // An installed copy: its data folders, whether its program folder is shared, and
    // the user's folder for preferences (none by default, so nothing is written there).
    void SetInstalledDataFolders(std::vector<std::string> folders) { installedData_ = std::move(folders); }
    void SetProgramFolderShared(bool shared) { programFolderShared_ = shared; }
    void SetUserPrefsFolder(std::optional<std::string> folder) { userPrefsFolder_ = std::move(folder); }
    void SetFreeSpace(std::optional<uint64_t> bytes) { freeSpace_ = bytes; }
    void SetCopyMilliseconds(uint32_t ms) { copyMs_ = ms; }
    void SetCopyFails(bool fails) { copyFails_ = fails; }
    void SetDeleteFails(bool fails) { deleteFails_ = fails; }
    // Folders the title must treat as write-protected whatever their mode.
    void WriteProtect(const std::string& folder) { protected_.insert(folder); }

    // Every copy and delete made, in order ("copy FROM -> TO", "delete PATH").
    const std::vector<std::string>& Journal() const { return journal_; }

private:
    HeadlessClock* clock_;
    int64_t now_ = 1'000'000'000;
    // Nowhere until a test says otherwise, so that no test writes outside its own
    // temporary folders by accident.
    std::optional<std::string> tempFolder_;
    std::string programFolder_ = "/nonexistent/marbleknot/";
    std::vector<std::string> installedData_;
    bool programFolderShared_ = false;
    std::optional<std::string> userPrefsFolder_;
    std::optional<uint64_t> freeSpace_;
    uint32_t copyMs_ = 0;
    bool copyFails_ = false;
    bool deleteFails_ = false;
    std::set<std::string> protected_;
    std::map<std::string, int64_t> mtimes_;
    std::vector<std::string> journal_;
};

}  // namespace platform
