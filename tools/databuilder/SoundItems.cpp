// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/SoundItems.h"

#include <stdexcept>
#include <string>

#include "tools/databuilder/FixedColours.h"

namespace databuilder {

// The options carry the content directory and the marble colour names, copied in their listed
// order.
SoundBuildOptions SoundOptionsFor(const BuildContext& context) {
    SoundBuildOptions options;
    options.contentDir = context.contentDir;
    for (std::string_view name : kMarbleColourNames) options.colourNames.emplace_back(name);
    return options;
}

// Items are added in their given order. For each item every module is checked, so when two given
// modules share a number, the later one receives it.
void AddBuiltItems(const std::vector<BuiltItem>& items, std::vector<ModuleData*> modules) {
    for (const BuiltItem& item : items) {
        ModuleData* target = nullptr;
        for (ModuleData* m : modules) {
            if (m->Module() == item.module) target = m;
        }
        if (!target) {
            throw std::runtime_error(item.tag + " " + std::to_string(item.number) + " is given for module " +
                                     std::to_string(item.module) + ", where it cannot go");
        }
        target->AddItem(item.tag, item.number, item.bytes);
    }
}

}  // namespace databuilder
