// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "On"/"Off" groups the adult options dialogs make for the title's switches:
// one for each row of the stored options that names a dialog
// (resources/StoredOptions.h). Their buttons are numbered from kFirstOnOffId in the
// table's order, "On" then "Off"; the dialogs check, take and read them here and
// their templates place them (OptionsTemplates.cpp), so a new switch needs nothing
// in the dialogs' code.

#include <cstddef>
#include <string_view>
#include <vector>

#include "dialog/DialogControls.h"
#include "shell/options/AdultOptionsModel.h"

struct OnOffIds {
    int on;
    int off;
};

inline constexpr int kFirstOnOffId = 226;

// The buttons of the group of row `row`, which names a dialog.
constexpr OnOffIds OnOffIdsOf(size_t row) {
    int id = kFirstOnOffId;
    for (size_t i = 0; i < row; ++i) {
        if (kStoredOptions[i].dialog != StoredOption::Dialog::None) id += 2;
    }
    return {id, id + 1};
}

constexpr OnOffIds OnOffIdsOf(std::string_view name) { return OnOffIdsOf(StoredOptionIndex(name)); }

// The rows whose groups `dialog` shows, in the table's order.
std::vector<size_t> OnOffRowsOf(StoredOption::Dialog dialog);

// As the dialog starts: each of its groups checked from settings.
void CheckOnOffGroups(IDialogControls& controls, StoredOption::Dialog dialog, const OnOffSettings& settings);
// A click on a button of a group into settings; false when id is no such button.
bool TakeOnOffCommand(int id, OnOffSettings& settings);
// Each of the dialog's groups as it is checked now, into settings: for a dialog
// that keeps its values only when it ends with OK.
void ReadOnOffGroups(const IDialogControls& controls, StoredOption::Dialog dialog, OnOffSettings& settings);
