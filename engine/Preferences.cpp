// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Preferences.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/VtrEngine.h"
#include "platform/files/Files.h"
#include "platform/Platform.h"
#include "resources/PrefsFormat.h"
#include "engine/ChildNames.h"

namespace {

std::string WithoutSlash(std::string path) {
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// A file that exists but cannot be read holds settings nobody can see now; the
// run plays on the defaults and must not save over them.
bool ExistsButUnreadable(platform::IFileSystem& files, const std::string& path) {
    return files.FileExists(path) && !files.ReadFile(path, 0);
}

// The general part of the file at path.
bool LoadGeneralPart(CVtrEngine& engine, const std::string& path) {
    platform::IFileSystem& files = *engine.Platform().files;
    auto bytes = files.ReadFile(path, kGeneralPrefsSize);
    if (!bytes) {
        // Said once: the general part is loaded once a run.
        if (files.FileExists(path)) {
            std::fprintf(stderr,
                         "marbleknot: the preference file %s cannot be read: this run uses the default "
                         "settings and saves nothing over it\n",
                         path.c_str());
        }
        ResetGeneralPrefs(engine);
        return true;
    }
    if (bytes->size() < kGeneralPrefsSize) return false;
    engine.preferences.prefs = ClampGeneralPrefs(DecodeGeneralPrefs(*bytes));
    return true;
}

// The title part of the file at path.
bool LoadTitlePart(CVtrEngine& engine, const std::string& path) {
    size_t size = 0;
    auto* block = static_cast<uint8_t*>(engine.GetTitlePrefs(&size));
    if (!block) return false;
    platform::IFileSystem& files = *engine.Platform().files;
    auto bytes = files.ReadFile(path, kGeneralPrefsSize + size);
    if (!bytes) {
        ResetGeneralPrefs(engine);
        return true;
    }
    // Only a file that could be read is made writable: an unreadable one keeps its
    // mode, so that nothing here makes it write-only.
    files.MakeWritable(path);
    if (bytes->size() < kGeneralPrefsSize + size) return false;
    if (size) std::memcpy(block, bytes->data() + kGeneralPrefsSize, size);
    engine.OnTitlePrefsLoaded();
    return true;
}

}  // namespace

void ResetGeneralPrefs(CVtrEngine& engine) {
    engine.preferences.prefs = GeneralPrefs{};
    engine.OnPrefsDefaulted();
}

bool MakeDirectories(platform::IFileSystem& files, std::string path) {
    path = WithoutSlash(path);
    size_t first = path.find('/');
    if (first == std::string::npos) return false;
    for (size_t at = path.find('/', first + 1); at != std::string::npos; at = path.find('/', at + 1)) {
        std::string folder = path.substr(0, at);
        if (!files.FolderExists(folder) && !files.MakeFolder(folder)) return false;
    }
    return files.FolderExists(path) || files.MakeFolder(path);
}

namespace {

// The program folder when the file may be kept there. An installed copy's program
// folder belongs to the package manager and to every user at once: the user's own
// folder stands in for it.
std::optional<std::string> ProgramPrefsFolder(CVtrEngine& engine, platform::IFileSystem& files) {
    if (files.ProgramFolderShared()) {
        auto user = files.UserPrefsFolder();
        if (user && MakeDirectories(files, *user)) return user;
        return std::nullopt;
    }
    std::string program = WithoutSlash(engine.install.exeDirectory);
    if (!program.empty() && files.FolderExists(program) && files.FolderWritable(program)) return engine.install.exeDirectory;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> GetPrefsDirectory(CVtrEngine& engine) {
    platform::IFileSystem& files = *engine.Platform().files;
    std::string folder;
    if (engine.install.desktopSwapFound || engine.preferences.networkPrefs) {
        if (!GetUserPrefsLocation(engine, nullptr, 0, &folder, kPathCapacity)) return std::nullopt;
        if (folder.empty() || !MakeDirectories(files, folder)) return std::nullopt;
    } else {
        auto own = ProgramPrefsFolder(engine, files);
        if (!own) own = files.TempFolder();
        if (!own || own->empty()) return std::nullopt;
        folder = std::move(*own);
    }
    if (folder.back() != '/' && folder.size() < kPathCapacity - 1) folder += '/';
    return folder;
}

std::optional<std::string> PrefsFilePath(CVtrEngine& engine) {
    const char* grade = engine.GetGradeCode();
    if (!grade) return std::nullopt;
    auto folder = GetPrefsDirectory(engine);
    if (!folder) return std::nullopt;
    // The name as written when the engine's file system has it; otherwise a file
    // of that name in another case, as an older copy of the title may have made it.
    std::string path = std::move(*folder);
    path.append(grade).append(".PRF");
    if (engine.Platform().files->FileExists(path)) return path;
    return platform::ResolveTitleFileName(path);
}

bool LoadTitlePreferences(CVtrEngine& engine) {
    auto path = PrefsFilePath(engine);
    return path && LoadTitlePart(engine, *path);
}

// The path is found once for both parts: finding it asks the file system about
// folders and names each time.
bool LoadPreferences(CVtrEngine& engine) {
    auto path = PrefsFilePath(engine);
    return path && LoadGeneralPart(engine, *path) && LoadTitlePart(engine, *path);
}

// Both parts go to the file in one write, which replaces the file atomically: a
// run killed while saving leaves the old file or the new one, never a mix.
bool SavePreferences(CVtrEngine& engine) {
    auto path = PrefsFilePath(engine);
    if (!path) return false;
    platform::IFileSystem& files = *engine.Platform().files;
    if (ExistsButUnreadable(files, *path)) return false;
    size_t size = 0;
    auto* block = static_cast<const uint8_t*>(engine.GetTitlePrefs(&size));
    auto general = EncodeGeneralPrefs(engine.preferences.prefs);
    std::vector<uint8_t> out(general.begin(), general.end());
    if (block && size) out.insert(out.end(), block, block + size);
    files.MakeWritable(*path);
    // Without a title block only the general part was written: not both parts.
    return files.WriteFile(*path, out) && block;
}

int32_t StoredOptionValue(CVtrEngine& engine, const StoredOption& option) {
    TitlePrefs title;
    size_t size = 0;
    const auto* block = static_cast<const uint8_t*>(engine.GetTitlePrefs(&size));
    const bool haveTitle = block && size == TitlePrefs::kSize;
    if (option.block == StoredOption::Block::Title && !haveTitle) return 0;
    if (haveTitle) std::memcpy(title.bytes.data(), block, size);
    return option.get({&engine.preferences.prefs, &title});
}

int GetNetworkUser(CVtrEngine& engine, std::string* name, size_t nameSize, std::string* folder, size_t folderSize) {
    platform::ISettings& settings = *engine.Platform().settings;
    struct Wanted {
        std::string* out;
        size_t size;
        const char* entry;
    };
    Wanted wanted[] = {{name, nameSize, "User Name"}, {folder, folderSize, "Prefs Directory"}};
    if (engine.LegacyHost()) {
        for (const Wanted& w : wanted) {
            if (!w.out) continue;
            *w.out = settings.ReadProfile(kLauncherIni, "General", w.entry, "", w.size);
            if (w.out->empty()) return 0;
        }
        return 1;
    }
    if (!settings.RegistryKeyExists(kNetworkLauncherKey)) return 0;
    for (const Wanted& w : wanted) {
        if (!w.out) continue;
        auto value = settings.ReadRegistry(kNetworkLauncherKey, w.entry, w.size);
        if (!value) return 0;
        *w.out = *value;
    }
    return 1;
}

int GetUserPrefsLocation(CVtrEngine& engine, std::string* name, size_t nameSize, std::string* folder,
                         size_t folderSize) {
    if (engine.install.desktopSwapFound) return GetDesktopUser(engine, name, nameSize, folder, folderSize);
    if (engine.preferences.networkPrefs) return GetNetworkUser(engine, name, nameSize, folder, folderSize);
    return 0;
}
