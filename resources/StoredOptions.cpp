// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/StoredOptions.h"

namespace stored_options_detail {

int32_t StoredLanguageIndex(const TitlePrefs& title) {
    const std::string code = title.LanguageCode();
    for (size_t i = 1; i < kLanguageValueNames.size(); ++i) {
        if (kLanguageValueNames[i] == code) return static_cast<int32_t>(i);
    }
    // A code this title does not know (a later title's language) reads as "follow
    // the locale"; its bytes stay as they are until a choice is written.
    return 0;
}

void SetStoredLanguageIndex(TitlePrefs& title, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= kLanguageValueNames.size()) return;
    title.SetLanguageCode(kLanguageValueNames[static_cast<size_t>(index)]);
}

}  // namespace stored_options_detail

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
