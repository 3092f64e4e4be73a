// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/StoredOptions.h"

void KeepInRange(const PrefsBlocks& blocks) {
    for (const StoredOption& option : kStoredOptions) {
        const bool present = option.block == StoredOption::Block::General ? blocks.general != nullptr
                                                                           : blocks.title != nullptr;
        if (!present) continue;
        const int32_t value = option.get(blocks);
        if (option.InRange(value) != value) option.set(blocks, option.InRange(value));
    }
}

GeneralPrefs ClampGeneralPrefs(GeneralPrefs prefs) {
    KeepInRange({&prefs, nullptr});
    return prefs;
}

TitlePrefs ClampTitlePrefs(TitlePrefs prefs) {
    KeepInRange({nullptr, &prefs});
    return prefs;
}
