// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The headless settings. Their methods are in Settings.cpp, beside those of the
// settings in files, whose rules of fitting values they share.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/IniFile.h"
#include "platform/files/Settings.h"

namespace platform {

// Settings in memory, for tests. Every write is kept and visible through the
// accessors.
class HeadlessSettings final : public ISettings {
public:
    bool RegistryKeyExists(const std::string& key) override;
    std::optional<std::string> ReadRegistry(const std::string& key, const std::string& name, size_t capacity) override;
    bool WriteRegistry(const std::string& key, const std::string& name, const std::string& value) override;
    std::string ReadProfile(const std::string& file, const std::string& section, const std::string& entry,
                            const std::string& fallback, size_t capacity) override;
    bool WriteProfile(const std::string& file, const std::string& section, const std::string& entry,
                      const std::string& value) override;
    std::vector<std::string> Describe(const std::vector<std::string>& profileFiles) override;

    IniFile& Registry() { return registry_; }
    IniFile& Profile(const std::string& file);
    // Number of writes made through the interface, so tests can see that nothing was written.
    int Writes() const { return writes_; }

private:
    IniFile registry_;
    std::map<std::string, IniFile> profiles_;  // by lower-case file name
    int writes_ = 0;
};

}  // namespace platform
