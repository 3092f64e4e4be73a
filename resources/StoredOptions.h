// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The adult options the preference file keeps, one row each: a name, the block of
// the file that holds it, its range and how to read and write it. Whoever needs an
// option's range asks this table: the preference load keeps every value read in
// its range, and the options dialog's sliders take their ends from it.
//
// A row whose range is 0..1 is an on/off flag: any value other than 0 stored
// for it reads as 1, so a flag keeps the meaning it had ("not off") and is written
// back as 1. Every other value is clamped to its range. The four reserved values of
// the general part and the title block's other bytes have no range known to this
// title; they are stored and restored as they are.
//
// A switch of the title's block names the dialog that shows it and its group's
// caption: the dialog then lays out, fills and writes back an "On"/"Off" group for
// it by itself, so a new switch is its bit in the block, its row here and the code
// that asks for it (engine/Preferences.h, StoredOptionOn). The framework's options
// have dialog places of their own and show in no generated group.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>

#include "resources/PrefsFormat.h"
#include "titledata/Languages.h"

// The two blocks of the preference file; a row reads and writes only its own, and
// a null block is left out.
struct PrefsBlocks {
    GeneralPrefs* general = nullptr;
    TitlePrefs* title = nullptr;
};

struct StoredOption {
    enum class Block { General, Title };
    // The adult options dialog that shows the row as an "On"/"Off" group: none, the
    // options dialog itself or its single-switch sub-dialog.
    enum class Dialog { None, Options, SwitchOptions };

    std::string_view name;
    Block block;
    int32_t low;
    int32_t high;
    int32_t (*get)(const PrefsBlocks&);
    void (*set)(const PrefsBlocks&, int32_t);
    Dialog dialog = Dialog::None;
    std::string_view caption = {};  // the group's caption in that dialog
    // The words an adult gives for the values, in order of the value they stand
    // for from low up, '|' between ("automatic|two-switch", "0|100|200"): what
    // `--option NAME=VALUE` and the installation settings accept. Empty: a flag
    // takes "off|on", any other row its numbers low..high.
    std::string_view valueWords = {};
    // For a number that only counts while a flag of its own is on (the volume and
    // "custom-volume"): that flag's row, set on by a number and off by the word
    // "default".
    std::string_view switchedBy = {};
    // The captions of a group's choices in its dialog, '|' between, for the values
    // low, low + 1, ...; empty for a switch ("On", "Off").
    std::string_view choices = {};

    constexpr bool IsFlag() const { return low == 0 && high == 1; }
    // The words of the values, as --option takes them.
    constexpr std::string_view ValueWords() const {
        if (!valueWords.empty()) return valueWords;
        return IsFlag() ? std::string_view("off|on") : std::string_view();
    }
    constexpr StoredOption WithWords(std::string_view words) const {
        StoredOption row = *this;
        row.valueWords = words;
        return row;
    }
    constexpr StoredOption WithChoices(StoredOption::Dialog where, std::string_view groupCaption,
                                       std::string_view captions) const {
        StoredOption row = *this;
        row.dialog = where;
        row.caption = groupCaption;
        row.choices = captions;
        return row;
    }
    constexpr StoredOption SwitchedBy(std::string_view flag) const {
        StoredOption row = *this;
        row.switchedBy = flag;
        return row;
    }
    // value as this option keeps it: a flag 0 or 1, else clamped to low..high.
    constexpr int32_t InRange(int32_t value) const {
        if (IsFlag()) return value != 0 ? 1 : 0;
        return value < low ? low : value > high ? high : value;
    }
};

namespace stored_options_detail {

// A row for a whole-number field of GeneralPrefs.
template <auto Field>
constexpr StoredOption General(std::string_view name, int32_t low, int32_t high) {
    using Value = std::remove_reference_t<decltype(std::declval<GeneralPrefs&>().*Field)>;
    return {name, StoredOption::Block::General, low, high,
            [](const PrefsBlocks& b) -> int32_t { return b.general->*Field; },
            [](const PrefsBlocks& b, int32_t v) { b.general->*Field = static_cast<Value>(v); }};
}

// A switch of the title's block, read and written by the block's own accessors,
// shown as a group called caption in dialog.
template <bool (TitlePrefs::*Get)() const, void (TitlePrefs::*Set)(bool)>
constexpr StoredOption TitleSwitch(std::string_view name, StoredOption::Dialog dialog, std::string_view caption) {
    return {name,
            StoredOption::Block::Title,
            0,
            1,
            [](const PrefsBlocks& b) -> int32_t { return (b.title->*Get)() ? 1 : 0; },
            [](const PrefsBlocks& b, int32_t v) { (b.title->*Set)(v != 0); },
            dialog,
            caption};
}

// A small number kept in one byte of the title's block.
template <size_t Offset>
constexpr StoredOption TitleByte(std::string_view name, int32_t low, int32_t high) {
    return {name, StoredOption::Block::Title, low, high,
            [](const PrefsBlocks& b) -> int32_t { return b.title->Byte(Offset); },
            [](const PrefsBlocks& b, int32_t v) { b.title->SetByte(Offset, static_cast<uint8_t>(v)); }};
}

// The stored language: 0 follows the locale, i is the i-th language of the
// title's table (titledata/Languages.h), kept in the block as its code.
inline constexpr auto kLanguageValueNames = [] {
    std::array<std::string_view, std::size(titledata::kLanguages) + 1> names{};
    for (size_t i = 0; i < std::size(titledata::kLanguages); ++i) names[i + 1] = titledata::kLanguages[i].code;
    return names;
}();

int32_t StoredLanguageIndex(const TitlePrefs& title);
void SetStoredLanguageIndex(TitlePrefs& title, int32_t index);

constexpr StoredOption Language() {
    return {"language",
            StoredOption::Block::Title,
            0,
            static_cast<int32_t>(std::size(titledata::kLanguages)),
            [](const PrefsBlocks& b) -> int32_t { return StoredLanguageIndex(*b.title); },
            [](const PrefsBlocks& b, int32_t v) { SetStoredLanguageIndex(*b.title, v); },
            StoredOption::Dialog::None,
            {},
            "auto|en|fr|de|es|it|nl"};
}

}  // namespace stored_options_detail

inline constexpr std::array kStoredOptions = {
    stored_options_detail::General<&GeneralPrefs::customVolume>("custom-volume", 0, 1),
    stored_options_detail::General<&GeneralPrefs::volume>("volume", 0, 100).SwitchedBy("custom-volume"),
    stored_options_detail::General<&GeneralPrefs::showPrintButton>("print-button", 0, 1),
    stored_options_detail::General<&GeneralPrefs::showExitButton>("exit", 0, 1),
    stored_options_detail::General<&GeneralPrefs::playIntro>("intro", 0, 1),
    stored_options_detail::General<&GeneralPrefs::showExtraButton>("extra-button", 0, 1),
    stored_options_detail::General<&GeneralPrefs::switchInput>("switch-input", 0, 1),
    stored_options_detail::General<&GeneralPrefs::scanRate>("scan-rate", 0, 28),
    stored_options_detail::General<&GeneralPrefs::autoProgression>("auto-progression", 0, 1),
    stored_options_detail::General<&GeneralPrefs::colourPrint>("colour-print", 0, 1),
    // 0 in a block no options dialog has written yet, then 1 colour, 2 colouring
    // page or printing off.
    StoredOption{"print-mode", StoredOption::Block::Title, 0, 2,
                 [](const PrefsBlocks& b) -> int32_t { return b.title->PrintMode(); },
                 [](const PrefsBlocks& b, int32_t v) { b.title->SetPrintMode(static_cast<int16_t>(v)); }},
    // The words of every spoken line on screen.
    stored_options_detail::TitleSwitch<&TitlePrefs::Captions, &TitlePrefs::SetCaptions>(
        "captions", StoredOption::Dialog::Options, "Captions"),
    // While scanning, each target's name said as the highlight reaches it.
    stored_options_detail::TitleSwitch<&TitlePrefs::SpeakEachChoice, &TitlePrefs::SetSpeakEachChoice>(
        "speak-choices", StoredOption::Dialog::SwitchOptions, "Speak each choice"),
    // Scanning with two switches: the first moves the highlight, the second chooses.
    stored_options_detail::TitleSwitch<&TitlePrefs::TwoSwitch, &TitlePrefs::SetTwoSwitch>(
        "scan-mode", StoredOption::Dialog::None, {})
        .WithWords("automatic|two-switch")
        .WithChoices(StoredOption::Dialog::SwitchOptions, "Scanning", "Automatic|Two switches"),
    // A switch press counts once the switch has been held this long (the words are
    // the milliseconds; the byte keeps their index).
    stored_options_detail::TitleByte<TitlePrefs::kAcceptAfterOffset>("accept-after", 0, 5)
        .WithWords("0|100|200|500|1000|2000")
        .WithChoices(StoredOption::Dialog::SwitchOptions, "Accept a press after",
                     "At once|0.1 s|0.2 s|0.5 s|1 s|2 s"),
    // Presses this soon after one that counted do nothing (milliseconds; the index).
    stored_options_detail::TitleByte<TitlePrefs::kIgnoreForOffset>("ignore-for", 0, 4)
        .WithWords("0|250|500|1000|2000")
        .WithChoices(StoredOption::Dialog::SwitchOptions, "Ignore presses for", "No time|0.25 s|0.5 s|1 s|2 s"),
    // The first target of each pass held for twice the scan interval.
    stored_options_detail::TitleSwitch<&TitlePrefs::FirstChoiceWait, &TitlePrefs::SetFirstChoiceWait>(
        "first-choice-wait", StoredOption::Dialog::SwitchOptions, "Wait longer on the first choice"),
    // Passes without a press after which the scan stops (0: never).
    stored_options_detail::TitleByte<TitlePrefs::kStopAfterOffset>("stop-after", 0, 3)
        .WithChoices(StoredOption::Dialog::SwitchOptions, "Stop scanning after",
                     "Never|1 pass|2 passes|3 passes"),
    // The highlight drawn as a thick two-colour border.
    stored_options_detail::TitleSwitch<&TitlePrefs::LargeHighlight, &TitlePrefs::SetLargeHighlight>(
        "highlight", StoredOption::Dialog::None, {})
        .WithWords("normal|large")
        .WithChoices(StoredOption::Dialog::SwitchOptions, "Highlight", "Normal|Large"),
    // Each set's level, streak and recent goals kept for the child between visits.
    stored_options_detail::TitleSwitch<&TitlePrefs::RememberLevel, &TitlePrefs::SetRememberLevel>(
        "remember-level", StoredOption::Dialog::Options, "Remember each child's level"),
    // Each marble colour wears a pattern of its own, for children who cannot tell
    // some of the colours apart.
    stored_options_detail::TitleSwitch<&TitlePrefs::Patterns, &TitlePrefs::SetPatterns>(
        "patterns", StoredOption::Dialog::Options, "Patterns on marbles"),
    // The language the title speaks and writes; 0 follows the user's locale.
    stored_options_detail::Language(),
    // The adult options open only after Ctrl+Shift+A is held for 3 seconds.
    stored_options_detail::TitleSwitch<&TitlePrefs::HoldForOptions, &TitlePrefs::SetHoldForOptions>(
        "hold-for-options", StoredOption::Dialog::Options, "Hold the keys for 3 seconds"),
};

// The place in the table of the row called name. For the program's own names:
// where a constant is asked for, a name not in the table does not compile.
constexpr size_t StoredOptionIndex(std::string_view name) {
    for (size_t i = 0; i < kStoredOptions.size(); ++i) {
        if (kStoredOptions[i].name == name) return i;
    }
    throw std::out_of_range("no stored option of that name");
}

// The row called name, as StoredOptionIndex finds it.
constexpr const StoredOption& StoredOptionNamed(std::string_view name) {
    return kStoredOptions[StoredOptionIndex(name)];
}

// Every option of the blocks given kept in its range.
void KeepInRange(const PrefsBlocks& blocks);
GeneralPrefs ClampGeneralPrefs(GeneralPrefs prefs);
TitlePrefs ClampTitlePrefs(TitlePrefs prefs);
