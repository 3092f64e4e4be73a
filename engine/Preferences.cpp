// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Preferences.h"

#include <algorithm>
#include <climits>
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

// What is under a run's option whose block has not been read yet.
constexpr int32_t kNotRead = INT32_MIN;

// Both blocks of the preferences, the title's when it has one of this layout.
// The title block is worked on in a copy and put back by PutTitleBlock.
struct Blocks {
    TitlePrefs title;
    bool haveTitle = false;
    PrefsBlocks Of(CVtrEngine& engine, StoredOption::Block only, bool both) {
        PrefsBlocks blocks;
        if (both || only == StoredOption::Block::General) blocks.general = &engine.preferences.prefs;
        if (haveTitle && (both || only == StoredOption::Block::Title)) blocks.title = &title;
        return blocks;
    }
};

Blocks TakeBlocks(CVtrEngine& engine) {
    Blocks blocks;
    size_t size = 0;
    const auto* block = static_cast<const uint8_t*>(engine.GetTitlePrefs(&size));
    blocks.haveTitle = block && size == TitlePrefs::kSize;
    if (blocks.haveTitle) std::memcpy(blocks.title.bytes.data(), block, size);
    return blocks;
}

void PutTitleBlock(CVtrEngine& engine, const Blocks& blocks) {
    size_t size = 0;
    auto* block = static_cast<uint8_t*>(engine.GetTitlePrefs(&size));
    if (blocks.haveTitle && block && size == TitlePrefs::kSize) std::memcpy(block, blocks.title.bytes.data(), size);
}

// The run's options of one block put over what it holds now, remembering what was
// under them: always when the block was just read (fresh), else only where nothing
// is remembered yet (a block kept as it was, which may hold them already).
void PutRunOptions(CVtrEngine& engine, StoredOption::Block which, bool fresh = true) {
    EnginePreferences& prefs = engine.preferences;
    prefs.beneathRunOptions.resize(prefs.runOptions.size(), kNotRead);
    Blocks blocks = TakeBlocks(engine);
    const PrefsBlocks only = blocks.Of(engine, which, false);
    for (size_t i = 0; i < prefs.runOptions.size(); ++i) {
        const StoredOption& option = kStoredOptions[prefs.runOptions[i].row];
        if (option.block != which || (which == StoredOption::Block::Title && !only.title)) continue;
        if (fresh || prefs.beneathRunOptions[i] == kNotRead) prefs.beneathRunOptions[i] = option.get(only);
    }
    ApplyOptionSettings(prefs.runOptions, only);
    PutTitleBlock(engine, blocks);
}

// What the file held under each of the run's options.
std::vector<OptionSetting> BeneathRunOptions(const EnginePreferences& prefs) {
    std::vector<OptionSetting> beneath;
    for (size_t i = 0; i < prefs.runOptions.size() && i < prefs.beneathRunOptions.size(); ++i) {
        if (prefs.beneathRunOptions[i] != kNotRead) beneath.push_back({prefs.runOptions[i].row, prefs.beneathRunOptions[i]});
    }
    return beneath;
}

// The general part to the defaults, with the run's options over them.
void DefaultGeneralPart(CVtrEngine& engine) {
    ResetGeneralPrefs(engine);
    PutRunOptions(engine, StoredOption::Block::General);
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
        DefaultGeneralPart(engine);
        return true;
    }
    if (bytes->size() < kGeneralPrefsSize) return false;
    engine.preferences.prefs = ClampGeneralPrefs(DecodeGeneralPrefs(*bytes));
    PutRunOptions(engine, StoredOption::Block::General);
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
        DefaultGeneralPart(engine);
        // The block stays as it is: the run's options over it, what was under them kept.
        PutRunOptions(engine, StoredOption::Block::Title, false);
        return true;
    }
    // Only a file that could be read is made writable: an unreadable one keeps its
    // mode, so that nothing here makes it write-only.
    files.MakeWritable(path);
    if (bytes->size() < kGeneralPrefsSize + size) return false;
    if (size) std::memcpy(block, bytes->data() + kGeneralPrefsSize, size);
    engine.OnTitlePrefsLoaded();
    PutRunOptions(engine, StoredOption::Block::Title);
    return true;
}

}  // namespace

void ResetGeneralPrefs(CVtrEngine& engine) {
    engine.preferences.prefs = GeneralPrefs{};
    engine.OnPrefsDefaulted();
    const std::vector<OptionSetting> defaults = InstallationDefaults(engine);
    Blocks blocks = TakeBlocks(engine);
    ApplyOptionSettings(defaults, blocks.Of(engine, StoredOption::Block::General, true));
    PutTitleBlock(engine, blocks);
}

std::vector<OptionSetting> InstallationDefaults(CVtrEngine& engine) {
    std::vector<OptionSetting> defaults;
    platform::ISettings* settings = engine.Platform().settings.get();
    if (!settings || !settings->RegistryKeyExists(kOptionsKey)) return defaults;
    for (const StoredOption& option : kStoredOptions) {
        auto value = settings->ReadRegistry(kOptionsKey, std::string(option.name), 64);
        if (!value) continue;
        OptionReading reading = ReadOptionValue(option.name, *value);
        if (reading.Refused()) {
            std::fprintf(stderr, "marbleknot: the installation settings' [%s] entry %s is left out: %s\n", kOptionsKey,
                         std::string(option.name).c_str(), reading.error.c_str());
            continue;
        }
        defaults.insert(defaults.end(), reading.settings.begin(), reading.settings.end());
    }
    return defaults;
}

void SetRunOptions(CVtrEngine& engine, std::vector<OptionSetting> options) {
    engine.preferences.runOptions = std::move(options);
    engine.preferences.beneathRunOptions.clear();
    PutRunOptions(engine, StoredOption::Block::General);
    PutRunOptions(engine, StoredOption::Block::Title);
}

void KeepRunOptions(CVtrEngine& engine) {
    engine.preferences.runOptions.clear();
    engine.preferences.beneathRunOptions.clear();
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
    // The run's options are not saved: what the file held under them is.
    GeneralPrefs general = engine.preferences.prefs;
    std::vector<uint8_t> title;
    if (block) title.assign(block, block + size);
    TitlePrefs kept;
    const bool haveTitle = block && size == TitlePrefs::kSize;
    if (haveTitle) std::memcpy(kept.bytes.data(), title.data(), size);
    const PrefsBlocks saved{&general, haveTitle ? &kept : nullptr};
    ApplyOptionSettings(BeneathRunOptions(engine.preferences), saved);
    if (haveTitle) std::memcpy(title.data(), kept.bytes.data(), size);
    const auto generalBytes = EncodeGeneralPrefs(general);
    std::vector<uint8_t> out(generalBytes.begin(), generalBytes.end());
    out.insert(out.end(), title.begin(), title.end());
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
