// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/options/OnOffGroups.h"

std::vector<size_t> OnOffRowsOf(StoredOption::Dialog dialog) {
    std::vector<size_t> rows;
    for (size_t row = 0; row < kStoredOptions.size(); ++row) {
        if (kStoredOptions[row].dialog == dialog) rows.push_back(row);
    }
    return rows;
}

void CheckOnOffGroups(IDialogControls& controls, StoredOption::Dialog dialog, const OnOffSettings& settings) {
    for (size_t row : OnOffRowsOf(dialog)) {
        const OnOffIds ids = OnOffIdsOf(row);
        controls.CheckRadio(ids.on, ids.off, settings[row] ? ids.on : ids.off);
    }
}

bool TakeOnOffCommand(int id, OnOffSettings& settings) {
    for (size_t row = 0; row < kStoredOptions.size(); ++row) {
        if (kStoredOptions[row].dialog == StoredOption::Dialog::None) continue;
        const OnOffIds ids = OnOffIdsOf(row);
        if (id != ids.on && id != ids.off) continue;
        settings[row] = id == ids.on;
        return true;
    }
    return false;
}

void ReadOnOffGroups(const IDialogControls& controls, StoredOption::Dialog dialog, OnOffSettings& settings) {
    for (size_t row : OnOffRowsOf(dialog)) settings[row] = !controls.IsChecked(OnOffIdsOf(row).off);
}
