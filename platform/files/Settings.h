// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Installation settings: the registry (local machine) and the initialisation files.
//
// The registry is an INI file: the key path as the title names it, backslashes kept,
// is the section, a value is an entry. It is read from $QUORIN_REGISTRY when set,
// else $XDG_CONFIG_HOME/quorin/registry.ini (~/.config/quorin/ by default); a value
// missing there is read from /etc/quorin/registry.ini, which an installed copy ships.
// Writes go to the first file only. Initialisation files ("QUORIN.INI",
// "qnlaunch.ini") live in $QUORIN_CONFIG_DIR when set, else $XDG_CONFIG_HOME/quorin/.
// Names of files, sections and entries compare without regard to case.
//
// Called on the user-interface thread at start-up (resource-folder search, display
// settings) and by the network-user lookup; files are read afresh at every call, so
// the order of calls does not matter. The headless twin (HeadlessSettings.h) keeps
// everything in memory.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/IniFile.h"

namespace platform {

class ISettings {
public:
    virtual ~ISettings() = default;

    // Whether the registry key exists ("opens").
    virtual bool RegistryKeyExists(const std::string& key) = 0;
    // A registry value read into a buffer of capacity bytes (terminator included):
    // nullopt when the key or value is absent or the value does not fit.
    virtual std::optional<std::string> ReadRegistry(const std::string& key, const std::string& name,
                                                    size_t capacity) = 0;
    // Stores a complete string value, creating the key when needed.
    virtual bool WriteRegistry(const std::string& key, const std::string& name, const std::string& value) = 0;

    // Profile string of an initialisation file: the value, else the default, cut to
    // capacity - 1 bytes.
    virtual std::string ReadProfile(const std::string& file, const std::string& section, const std::string& entry,
                                    const std::string& fallback, size_t capacity) = 0;
    virtual bool WriteProfile(const std::string& file, const std::string& section, const std::string& entry,
                              const std::string& value) = 0;

    // Where the stores live, one line each ("registry: /path (absent)"), for the
    // support output of "marbleknot --paths".
    virtual std::vector<std::string> Describe(const std::vector<std::string>& profileFiles) = 0;
};

struct SettingsLocations {
    std::string registry;          // read and written
    std::string registryFallback;  // read only
    std::string profileFolder;     // ends in '/'
};

// From $QUORIN_REGISTRY, $QUORIN_CONFIG_DIR, $XDG_CONFIG_HOME and $HOME.
SettingsLocations SettingsLocationsFromEnvironment();

// Settings kept in files on disk.
class FileSettings final : public ISettings {
public:
    explicit FileSettings(SettingsLocations where) : where_(std::move(where)) {}

    bool RegistryKeyExists(const std::string& key) override;
    std::optional<std::string> ReadRegistry(const std::string& key, const std::string& name, size_t capacity) override;
    bool WriteRegistry(const std::string& key, const std::string& name, const std::string& value) override;
    std::string ReadProfile(const std::string& file, const std::string& section, const std::string& entry,
                            const std::string& fallback, size_t capacity) override;
    bool WriteProfile(const std::string& file, const std::string& section, const std::string& entry,
                      const std::string& value) override;
    std::vector<std::string> Describe(const std::vector<std::string>& profileFiles) override;

    // The initialisation file's path: the exact name, else a case-insensitive match.
    std::string ProfilePath(const std::string& file) const;

private:
    SettingsLocations where_;
};

}  // namespace platform
