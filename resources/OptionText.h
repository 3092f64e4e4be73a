// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Adult options given as words: `--option NAME=VALUE` for one run and the
// installation settings' defaults for every user. Both read the names and the
// value words from the one table of stored options (StoredOptions.h), so an
// option added there can be given here at once.
//
// A name is a row's name; a value is one of the row's words (compared without
// regard to case) or, for a row without words, a whole number in its range. A
// number given for the volume also turns its "custom-volume" flag on, and the
// word "default" turns that flag off.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "resources/StoredOptions.h"

// One stored option and the value it takes.
struct OptionSetting {
    size_t row = 0;  // in kStoredOptions
    int32_t value = 0;
    bool operator==(const OptionSetting&) const = default;
};

// What reading a name and value gave: the settings it makes (more than one for
// the volume) or, when refused, one line that says why and names the known
// names or values.
struct OptionReading {
    std::vector<OptionSetting> settings;
    std::string error;
    bool Refused() const { return !error.empty(); }
};

OptionReading ReadOptionValue(std::string_view name, std::string_view value);
// "NAME=VALUE".
OptionReading ReadOptionSetting(std::string_view text);

// "off, on", "0..28", "0..100, default": what a row takes, for messages and help.
std::string KnownValues(const StoredOption& option);
// Every name, ", " between.
std::string KnownOptionNames();

// The value stored for the row, as --option would give it ("on", "two-switch", "40").
std::string ValueText(const StoredOption& option, int32_t value);

// The settings put into the blocks; a setting of a block not given is left out.
void ApplyOptionSettings(std::span<const OptionSetting> settings, const PrefsBlocks& blocks);
