// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/options/OnOffGroups.h"

// Captions are split at each '|' and take the values low, low + 1, ... in turn: "Slow|Fast" with
// low 1 gives Slow 1 and Fast 2.
std::vector<GroupChoice> ChoicesOf(const StoredOption& option) {
    if (option.choices.empty()) return {{"On", 1}, {"Off", 0}};
    std::vector<GroupChoice> choices;
    std::string_view rest = option.choices;
    for (int32_t value = option.low; !rest.empty(); ++value) {
        const size_t bar = rest.find('|');
        choices.push_back({rest.substr(0, bar), value});
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
    }
    return choices;
}

// Rebuilds the row's choices and answers the button of the first one holding value; for a switch,
// value 0 gives FirstChoiceId(row) + 1, the "Off" button.
int ChoiceIdOf(size_t row, int32_t value) {
    const std::vector<GroupChoice> choices = ChoicesOf(kStoredOptions[row]);
    for (size_t i = 0; i < choices.size(); ++i) {
        if (choices[i].value == value) return FirstChoiceId(row) + static_cast<int>(i);
    }
    return -1;
}

std::vector<size_t> OnOffRowsOf(StoredOption::Dialog dialog) {
    std::vector<size_t> rows;
    for (size_t row = 0; row < kStoredOptions.size(); ++row) {
        if (kStoredOptions[row].dialog == dialog) rows.push_back(row);
    }
    return rows;
}

void CheckOnOffGroups(IDialogControls& controls, StoredOption::Dialog dialog, const OnOffSettings& settings) {
    for (size_t row : OnOffRowsOf(dialog)) {
        const int first = FirstChoiceId(row);
        const int last = first + ChoiceCount(kStoredOptions[row]) - 1;
        // The stored value is first brought into the row's range; when no choice matches it even
        // then, the group's first button is checked.
        const int checked = ChoiceIdOf(row, kStoredOptions[row].InRange(settings[row]));
        controls.CheckRadio(first, last, checked != -1 ? checked : first);
    }
}

// Every row naming any dialog is searched, not just one dialog's, since FirstChoiceId gives each
// such row its own span of numbers; the index id - first picks the value.
bool TakeOnOffCommand(int id, OnOffSettings& settings) {
    for (size_t row = 0; row < kStoredOptions.size(); ++row) {
        if (kStoredOptions[row].dialog == StoredOption::Dialog::None) continue;
        const int first = FirstChoiceId(row);
        if (id < first || id >= first + ChoiceCount(kStoredOptions[row])) continue;
        settings[row] = ChoicesOf(kStoredOptions[row])[static_cast<size_t>(id - first)].value;
        return true;
    }
    return false;
}

void ReadOnOffGroups(const IDialogControls& controls, StoredOption::Dialog dialog, OnOffSettings& settings) {
    for (size_t row : OnOffRowsOf(dialog)) {
        const std::vector<GroupChoice> choices = ChoicesOf(kStoredOptions[row]);
        for (size_t i = 0; i < choices.size(); ++i) {
            // A row with no checked button keeps its setting; with more than one checked, the last
            // of them wins.
            if (controls.IsChecked(FirstChoiceId(row) + static_cast<int>(i))) settings[row] = choices[i].value;
        }
    }
}
