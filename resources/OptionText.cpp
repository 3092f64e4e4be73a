// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/OptionText.h"

#include <charconv>
#include <optional>

namespace {

// Case is folded only for ASCII A-Z, so "ON" matches "on" but other letters must match exactly.
bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The words of a row, in the order of their values.
std::vector<std::string_view> Words(const StoredOption& option) {
    // Splits the row's words at '|'. "off|on" gives {"off", "on"}, an empty text gives no words,
    // "a||b" gives an empty middle word and "a|" gives only "a".
    std::vector<std::string_view> words;
    std::string_view rest = option.ValueWords();
    while (!rest.empty()) {
        const size_t bar = rest.find('|');
        words.push_back(rest.substr(0, bar));
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
    }
    return words;
}

// A whole number of decimal digits, nothing else.
bool ReadNumber(std::string_view text, int32_t* out) {
    // Nine digits at most keep every value inside int32_t. from_chars accepts "-5", so the last
    // test refuses it, while "+5" and " 5" already fail the parse.
    if (text.empty() || text.size() > 9) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return error == std::errc() && end == text.data() + text.size() && text.front() != '-';
}

// The search is linear and compares names exactly, with case. *index is written only on a match.
const StoredOption* RowNamed(std::string_view name, size_t* index) {
    for (size_t i = 0; i < kStoredOptions.size(); ++i) {
        if (kStoredOptions[i].name == name) {
            *index = i;
            return &kStoredOptions[i];
        }
    }
    return nullptr;
}

OptionReading Refusal(std::string line) {
    OptionReading reading;
    reading.error = std::move(line);
    return reading;
}

OptionReading BadValue(const StoredOption& option, std::string_view value) {
    return Refusal("option " + std::string(option.name) + " cannot be \"" + std::string(value) +
                   "\"; it takes " + KnownValues(option));
}

OptionReading One(size_t row, int32_t value) {
    OptionReading reading;
    reading.settings.push_back({row, value});
    return reading;
}

// A number for a row switched on by a flag of its own: the flag on, then the number.
OptionReading WithSwitch(const StoredOption& option, size_t row, std::optional<int32_t> number) {
    size_t flag = 0;
    if (!RowNamed(option.switchedBy, &flag)) return Refusal("option " + std::string(option.name) + " has no switch");
    OptionReading reading;
    reading.settings.push_back({flag, number ? 1 : 0});
    if (number) reading.settings.push_back({row, *number});
    return reading;
}

}  // namespace

// Words are tried first, and a word's value is low plus its position: with low 0 and "off|on",
// "On" gives 1. A row with words accepts nothing else, so a number is refused there. "default" is
// checked before any number, and only a row with a switch accepts it. A number must lie within
// low..high.
OptionReading ReadOptionValue(std::string_view name, std::string_view value) {
    size_t row = 0;
    const StoredOption* option = RowNamed(name, &row);
    if (!option) return Refusal("unknown option name \"" + std::string(name) + "\"; the known names: " + KnownOptionNames());
    const std::vector<std::string_view> words = Words(*option);
    for (size_t i = 0; i < words.size(); ++i) {
        if (SameWord(words[i], value)) return One(row, option->low + static_cast<int32_t>(i));
    }
    if (!words.empty()) return BadValue(*option, value);
    if (!option->switchedBy.empty() && SameWord(value, "default")) return WithSwitch(*option, row, std::nullopt);
    int32_t number = 0;
    if (!ReadNumber(value, &number) || number < option->low || number > option->high) return BadValue(*option, value);
    if (!option->switchedBy.empty()) return WithSwitch(*option, row, number);
    return One(row, number);
}

OptionReading ReadOptionSetting(std::string_view text) {
    // Only the first '=' splits the text, so the value may itself contain '='.
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return Refusal("--option needs NAME=VALUE, not \"" + std::string(text) + "\"; the known names: " +
                       KnownOptionNames());
    return ReadOptionValue(text.substr(0, equals), text.substr(equals + 1));
}

// This gives, for example, "off, on" for a row with words and "0..100, default" for a number row
// that has a switch.
std::string KnownValues(const StoredOption& option) {
    const std::vector<std::string_view> words = Words(option);
    std::string known;
    for (std::string_view word : words) known += (known.empty() ? "" : ", ") + std::string(word);
    if (!words.empty()) return known;
    known = std::to_string(option.low) + ".." + std::to_string(option.high);
    if (!option.switchedBy.empty()) known += ", default";
    return known;
}

std::string KnownOptionNames() {
    std::string names;
    for (const StoredOption& option : kStoredOptions) names += (names.empty() ? "" : ", ") + std::string(option.name);
    return names;
}

// This reverses the word lookup in ReadOptionValue: value 1 of an "off|on" row with low 0 gives
// "on". A value beyond the words, or any value of a row without words, is written as its number.
std::string ValueText(const StoredOption& option, int32_t value) {
    const std::vector<std::string_view> words = Words(option);
    const int32_t at = value - option.low;
    if (at >= 0 && static_cast<size_t>(at) < words.size()) return std::string(words[static_cast<size_t>(at)]);
    return std::to_string(value);
}

// setting.row must index kStoredOptions, as ReadOptionValue's rows do; it is not checked here.
// Settings are applied in the order given, each value passing through the row's InRange before its
// setter. A setting whose block pointer is null is skipped.
void ApplyOptionSettings(std::span<const OptionSetting> settings, const PrefsBlocks& blocks) {
    for (const OptionSetting& setting : settings) {
        const StoredOption& option = kStoredOptions[setting.row];
        const bool present =
            option.block == StoredOption::Block::General ? blocks.general != nullptr : blocks.title != nullptr;
        if (present) option.set(blocks, option.InRange(setting.value));
    }
}
