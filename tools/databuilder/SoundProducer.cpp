// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/Producers.h"
#include "tools/databuilder/SoundItems.h"

namespace databuilder {

// Music, chimes and effects (content/sounds.tsv and the scores in content/music/),
// module 0's volume preview 575 among them.
void AddSounds(BuildContext& context, ModuleData& module0, ModuleData& module4) {
    AddBuiltItems(BuildMusicAndEffects(SoundOptionsFor(context)), {&module0, &module4});
}

}  // namespace databuilder
