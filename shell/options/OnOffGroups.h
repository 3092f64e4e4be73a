// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The groups the adult options dialogs make for the title's own options: one for
// each row of the stored options that names a dialog (resources/StoredOptions.h),
// a radio button for each of its choices: "On" and "Off" for a switch, the row's
// own captions for any other (StoredOption::choices). Their buttons are numbered
// from kFirstOnOffId in the table's order, a number for each choice; the dialogs
// check, take and read them here and their templates place them
// (OptionsTemplates.cpp), so a new option needs nothing in the dialogs' code.

#include <cstddef>
#include <string_view>
#include <vector>

#include "dialog/DialogControls.h"
#include "shell/options/AdultOptionsModel.h"

inline constexpr int kFirstOnOffId = 226;

// A choice of a group: its caption and the value it stands for.
struct GroupChoice {
    std::string_view caption;
    int32_t value;
};

// The choices of a row's group, in the order they stand: "On" then "Off" for a
// switch without captions of its own, else the captions for low, low + 1, ...
std::vector<GroupChoice> ChoicesOf(const StoredOption& option);

constexpr int ChoiceCount(const StoredOption& option) {
    if (option.choices.empty()) return 2;
    int count = 1;
    for (char c : option.choices) count += c == '|' ? 1 : 0;
    return count;
}

// The first button of the group of row `row`, which names a dialog; its choices
// follow it.
constexpr int FirstChoiceId(size_t row) {
    int id = kFirstOnOffId;
    for (size_t i = 0; i < row; ++i) {
        if (kStoredOptions[i].dialog != StoredOption::Dialog::None) id += ChoiceCount(kStoredOptions[i]);
    }
    return id;
}

struct OnOffIds {
    int on;
    int off;
};

// The buttons of a switch's group.
constexpr OnOffIds OnOffIdsOf(size_t row) { return {FirstChoiceId(row), FirstChoiceId(row) + 1}; }
constexpr OnOffIds OnOffIdsOf(std::string_view name) { return OnOffIdsOf(StoredOptionIndex(name)); }

// The button of the choice standing for value in row's group; -1 for none.
int ChoiceIdOf(size_t row, int32_t value);

// The rows whose groups `dialog` shows, in the table's order.
std::vector<size_t> OnOffRowsOf(StoredOption::Dialog dialog);

// As the dialog starts: each of its groups checked from settings.
void CheckOnOffGroups(IDialogControls& controls, StoredOption::Dialog dialog, const OnOffSettings& settings);
// A click on a button of a group into settings; false when id is no such button.
bool TakeOnOffCommand(int id, OnOffSettings& settings);
// Each of the dialog's groups as it is checked now, into settings: for a dialog
// that keeps its values only when it ends with OK.
void ReadOnOffGroups(const IDialogControls& controls, StoredOption::Dialog dialog, OnOffSettings& settings);
