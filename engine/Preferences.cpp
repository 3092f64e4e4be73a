#include "engine/Preferences.h"

#include <cstring>
#include <vector>

#include "engine/VtrEngine.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "resources/PrefsFormat.h"
#include "engine/ChildNames.h"

namespace {

std::string WithoutSlash(std::string path) {
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool LoadGeneralPart(CVtrEngine& engine) {
    auto path = PrefsFilePath(engine);
    if (!path) return false;
    auto bytes = engine.Platform().files->ReadFile(*path, kGeneralPrefsSize);
    if (!bytes) {
        ResetGeneralPrefs(engine);
        return true;
    }
    if (bytes->size() < kGeneralPrefsSize) return false;
    engine.preferences.prefs = DecodeGeneralPrefs(*bytes);
    return true;
}

bool SaveGeneralPart(CVtrEngine& engine) {
    auto path = PrefsFilePath(engine);
    if (!path) return false;
    platform::IFileSystem& files = *engine.Platform().files;
    files.MakeWritable(*path);
    auto general = EncodeGeneralPrefs(engine.preferences.prefs);
    return files.WriteFile(*path, general);
}

bool SaveTitlePart(CVtrEngine& engine) {
    size_t size = 0;
    auto* block = static_cast<const uint8_t*>(engine.GetTitlePrefs(&size));
    auto path = PrefsFilePath(engine);
    if (!block || !path) return false;
    platform::IFileSystem& files = *engine.Platform().files;
    std::vector<uint8_t> out(kGeneralPrefsSize + size);
    auto stored = files.ReadFile(*path, kGeneralPrefsSize);
    if (stored && stored->size() == kGeneralPrefsSize) {
        std::memcpy(out.data(), stored->data(), kGeneralPrefsSize);
    } else {
        // The general part could not be read back: the defaults stand in for it.
        GeneralPrefs fallback;
        fallback.scanRate = 30;
        fallback.customVolume = stored ? 0 : 1;
        auto general = EncodeGeneralPrefs(fallback);
        std::memcpy(out.data(), general.data(), kGeneralPrefsSize);
    }
    if (size) std::memcpy(out.data() + kGeneralPrefsSize, block, size);
    files.MakeWritable(*path);
    return files.WriteFile(*path, out);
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
        folder = *own;
    }
    if (folder.back() != '/' && folder.size() < kPathCapacity - 1) folder += '/';
    return folder;
}

std::optional<std::string> PrefsFilePath(CVtrEngine& engine) {
    const char* grade = engine.GetGradeCode();
    if (!grade) return std::nullopt;
    auto folder = GetPrefsDirectory(engine);
    if (!folder) return std::nullopt;
    return platform::ResolveTitleFileName(*folder + grade + ".PRF");
}

bool LoadTitlePreferences(CVtrEngine& engine) {
    size_t size = 0;
    auto* block = static_cast<uint8_t*>(engine.GetTitlePrefs(&size));
    auto path = PrefsFilePath(engine);
    if (!block || !path) return false;
    platform::IFileSystem& files = *engine.Platform().files;
    files.MakeWritable(*path);
    auto bytes = files.ReadFile(*path, kGeneralPrefsSize + size);
    if (!bytes) {
        ResetGeneralPrefs(engine);
        return true;
    }
    if (bytes->size() < kGeneralPrefsSize + size) return false;
    if (size) std::memcpy(block, bytes->data() + kGeneralPrefsSize, size);
    return true;
}

bool LoadPreferences(CVtrEngine& engine) { return LoadGeneralPart(engine) && LoadTitlePreferences(engine); }

bool SavePreferences(CVtrEngine& engine) { return SaveGeneralPart(engine) && SaveTitlePart(engine); }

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
