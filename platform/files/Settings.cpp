// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/Settings.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "platform/files/Files.h"
#include "platform/files/HeadlessSettings.h"

namespace platform {

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// nullopt only when the file cannot be read at all; an empty or malformed file still parses into
// an IniFile.
std::optional<IniFile> LoadIni(const std::string& path) {
    auto bytes = ReadWholeFile(path);
    if (!bytes) return std::nullopt;
    return IniFile::Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

bool StoreIni(const std::string& path, const IniFile& ini) {
    std::error_code ignored;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A folder that cannot be made is not reported here; the atomic replace then fails and that
    // failure is returned.
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
    std::string text = ini.Text();
    return ReplaceFileAtomically(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

std::optional<std::string> FitRegistryValue(std::optional<std::string> value, size_t capacity) {
    // A value needs one more byte than its length: capacity 6 holds "hello" (5 + 1) but turns
    // "hello!" into nullopt, whereas profile reads cut instead of refusing.
    if (!value || value->size() + 1 > capacity) return std::nullopt;
    return value;
}

std::string Presence(const std::string& path) { return FileExists(path) ? path : path + " (absent)"; }

}  // namespace

SettingsLocations SettingsLocationsFromEnvironment() {
    std::string config = Env("XDG_CONFIG_HOME");
    if (config.empty()) {
        std::string home = Env("HOME");
        // With neither variable set, the base becomes "/root/.config".
        config = (home.empty() ? std::string("/root") : home) + "/.config";
    }
    std::string quorin = WithSlash(config) + "quorin/";
    SettingsLocations where;
    where.registry = Env("QUORIN_REGISTRY");
    if (where.registry.empty()) where.registry = quorin + "registry.ini";
    where.registryFallback = "/etc/quorin/registry.ini";
    where.profileFolder = Env("QUORIN_CONFIG_DIR");
    where.profileFolder = where.profileFolder.empty() ? quorin : WithSlash(where.profileFolder);
    return where;
}

bool FileSettings::RegistryKeyExists(const std::string& key) {
    // The installed file is consulted only when the user's file is unreadable or lacks the key as
    // a section.
    for (const std::string& path : {where_.registry, where_.registryFallback}) {
        auto ini = LoadIni(path);
        if (ini && ini->HasSection(key)) return true;
    }
    return false;
}

std::optional<std::string> FileSettings::ReadRegistry(const std::string& key, const std::string& name,
                                                      size_t capacity) {
    for (const std::string& path : {where_.registry, where_.registryFallback}) {
        auto ini = LoadIni(path);
        if (!ini) continue;
        // The first file holding the value decides: a value there that is too long gives nullopt
        // without trying the installed file.
        if (auto value = ini->Get(key, name)) return FitRegistryValue(value, capacity);
    }
    return std::nullopt;
}

bool FileSettings::WriteRegistry(const std::string& key, const std::string& name, const std::string& value) {
    // A missing or unreadable registry file starts as an empty one, so the write creates the file
    // with just this key.
    IniFile ini = LoadIni(where_.registry).value_or(IniFile{});
    // Set runs first, so a refused name or value leaves the file on disk untouched.
    return ini.Set(key, name, value) && StoreIni(where_.registry, ini);
}

std::string FileSettings::ProfilePath(const std::string& file) const {
    return ResolveTitleFileName(where_.profileFolder + file);
}

std::string FileSettings::ReadProfile(const std::string& file, const std::string& section, const std::string& entry,
                                      const std::string& fallback, size_t capacity) {
    auto ini = LoadIni(ProfilePath(file));
    std::optional<std::string> value = ini ? ini->Get(section, entry) : std::nullopt;
    // A missing file and a missing entry both give the fallback, which is cut to capacity like a
    // found value.
    return FitProfileValue(value.value_or(fallback), capacity);
}

bool FileSettings::WriteProfile(const std::string& file, const std::string& section, const std::string& entry,
                                const std::string& value) {
    std::string path = ProfilePath(file);
    IniFile ini = LoadIni(path).value_or(IniFile{});
    return ini.Set(section, entry, value) && StoreIni(path, ini);
}

std::vector<std::string> FileSettings::Describe(const std::vector<std::string>& profileFiles) {
    std::vector<std::string> out;
    out.push_back("registry file: " + Presence(where_.registry));
    out.push_back("registry file (installed): " + Presence(where_.registryFallback));
    // Each profile path goes through the same case-insensitive resolution that reads and writes
    // use.
    for (const std::string& file : profileFiles) out.push_back("settings file: " + Presence(ProfilePath(file)));
    return out;
}

// The in-memory registry has no installed fallback: one IniFile answers every read.
bool HeadlessSettings::RegistryKeyExists(const std::string& key) { return registry_.HasSection(key); }

std::optional<std::string> HeadlessSettings::ReadRegistry(const std::string& key, const std::string& name,
                                                          size_t capacity) {
    return FitRegistryValue(registry_.Get(key, name), capacity);
}

bool HeadlessSettings::WriteRegistry(const std::string& key, const std::string& name, const std::string& value) {
    // Counted before Set, so refused writes count too.
    ++writes_;
    return registry_.Set(key, name, value);
}

// operator[] makes an empty IniFile on first use; names differing only in case share one entry.
IniFile& HeadlessSettings::Profile(const std::string& file) { return profiles_[Lower(file)]; }

std::string HeadlessSettings::ReadProfile(const std::string& file, const std::string& section,
                                          const std::string& entry, const std::string& fallback, size_t capacity) {
    // find rather than Profile, so a read of an unknown file adds nothing to the map.
    auto found = profiles_.find(Lower(file));
    std::optional<std::string> value = found == profiles_.end() ? std::nullopt : found->second.Get(section, entry);
    return FitProfileValue(value.value_or(fallback), capacity);
}

bool HeadlessSettings::WriteProfile(const std::string& file, const std::string& section, const std::string& entry,
                                    const std::string& value) {
    ++writes_;
    return Profile(file).Set(section, entry, value);
}

std::vector<std::string> HeadlessSettings::Describe(const std::vector<std::string>& profileFiles) {
    std::vector<std::string> out{"registry file: (in memory)"};
    for (const std::string& file : profileFiles) out.push_back("settings file: " + file + " (in memory)");
    return out;
}

}  // namespace platform
