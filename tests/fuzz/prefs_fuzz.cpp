// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a preference file: decoding, and loading and saving through the
// engine. The file lives in memory and the engine is made once, so that each input
// costs only the preference code itself.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Preferences.h"
#include "platform/files/FileSystem.h"
#include "shell/MarbleknotTitle.h"
#include "platform/Platform.h"
#include "resources/PrefsFormat.h"
#include "platform/files/HeadlessFileSystem.h"
#include "resources/StoredOptions.h"

namespace {

// Files in memory under one folder that always exists and may be written.
class MemoryFiles final : public platform::IFileSystem {
public:
    std::map<std::string, std::vector<uint8_t>> files;

    bool FileExists(const std::string& path) override { return files.count(path) > 0; }
    bool FolderExists(const std::string&) override { return true; }
    bool FolderWritable(const std::string&) override { return true; }
    bool MakeFolder(const std::string&) override { return true; }
    bool MakeWritable(const std::string& path) override { return FileExists(path); }
    bool CopyFile(const std::string& from, const std::string& to) override {
        if (!FileExists(from)) return false;
        files[to] = files[from];
        return true;
    }
    bool DeleteFile(const std::string& path) override { return files.erase(path) > 0; }
    std::optional<uint64_t> FileSize(const std::string& path) override {
        if (!FileExists(path)) return std::nullopt;
        return files[path].size();
    }
    std::optional<uint64_t> FreeSpace(const std::string&) override { return uint64_t{1} << 30; }
    std::optional<int64_t> ModificationTime(const std::string&) override { return 0; }
    int64_t Now() override { return 0; }
    std::optional<std::vector<uint8_t>> ReadFile(const std::string& path, size_t maxBytes) override {
        auto found = files.find(path);
        if (found == files.end()) return std::nullopt;
        const std::vector<uint8_t>& bytes = found->second;
        return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(maxBytes, bytes.size())));
    }
    bool WriteFile(const std::string& path, std::span<const uint8_t> bytes) override {
        files[path].assign(bytes.begin(), bytes.end());
        return true;
    }
    std::optional<std::string> TempFolder() override { return kFolder; }
    std::string ProgramFolder() override { return kFolder; }

    // A folder that does not exist on disk, so that no file name lookup finds one.
    static constexpr const char* kFolder = "/nonexistent/prefs_fuzz/";
};

struct Fixture {
    std::unique_ptr<platform::HeadlessPlatform> headless = platform::MakeHeadlessPlatform();
    MemoryFiles* files = nullptr;
    std::unique_ptr<CMarbleknotTitle> title;

    Fixture() {
        auto memory = std::make_unique<MemoryFiles>();
        files = memory.get();
        headless->platform.files = std::move(memory);
        title = std::make_unique<CMarbleknotTitle>(headless->platform, "");
        title->install.exeDirectory = MemoryFiles::kFolder;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= kGeneralPrefsSize) {
        GeneralPrefs once = DecodeGeneralPrefs({data, size});
        auto bytes = EncodeGeneralPrefs(once);
        if (!(DecodeGeneralPrefs(bytes) == once)) std::abort();
    }
    static Fixture fixture;
    CMarbleknotTitle& title = *fixture.title;
    // The one file, its entry kept from input to input (a new name and node each
    // time would cost more than the preference code); anything else is dropped.
    static const std::string path = std::string(MemoryFiles::kFolder) + "Zozoziv.PRF";
    std::map<std::string, std::vector<uint8_t>>& files = fixture.files->files;
    std::erase_if(files, [](const auto& file) { return file.first != path; });
    files[path].assign(data, data + size);
    bool loaded = LoadPreferences(title);
    if (loaded != (size >= kGeneralPrefsSize + TitlePrefs::kSize)) std::abort();
    // Whatever the file held, every stored option reads in its range.
    const PrefsBlocks blocks{&title.preferences.prefs, &title.titlePrefs};
    for (const StoredOption& option : kStoredOptions) {
        if (option.InRange(option.get(blocks)) != option.get(blocks)) std::abort();
    }
    // The access switches reach the engine as their bits say; turning one over and
    // back leaves the whole block as it was.
    title.ApplyStartupPrefs();
    const uint8_t access = title.titlePrefs.bytes[TitlePrefs::kAccessOffset];
    if (StoredOptionOn(title, StoredOptionNamed("captions")) != ((access & 1) != 0)) std::abort();
    if (StoredOptionOn(title, StoredOptionNamed("speak-choices")) != ((access & 2) != 0)) std::abort();
    TitlePrefs turned = title.titlePrefs;
    turned.SetCaptions(!turned.Captions());
    turned.SetSpeakEachChoice(!turned.SpeakEachChoice());
    turned.SetCaptions(!turned.Captions());
    turned.SetSpeakEachChoice(!turned.SpeakEachChoice());
    if (!(turned == title.titlePrefs)) std::abort();
    if (!SavePreferences(title)) std::abort();
    GeneralPrefs saved = title.preferences.prefs;
    TitlePrefs savedTitle = title.titlePrefs;
    ResetGeneralPrefs(title);
    if (!LoadPreferences(title) || !(title.preferences.prefs == saved) || !(title.titlePrefs == savedTitle)) std::abort();
    return 0;
}
