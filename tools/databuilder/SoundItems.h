// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Between the sound builder (tools/databuilder/sound/) and the producers: the
// options taken from the build context, and the built items added to their modules.

#include <vector>

#include "tools/databuilder/BuildContext.h"
#include "tools/databuilder/ModuleData.h"
#include "tools/databuilder/sound/SoundBuilder.h"

namespace databuilder {

SoundBuildOptions SoundOptionsFor(const BuildContext& context);

// Adds each item to the module it names; throws std::runtime_error for an item of
// a module that is not among those given.
void AddBuiltItems(const std::vector<BuiltItem>& items, std::vector<ModuleData*> modules);

}  // namespace databuilder
