// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/Producers.h"
#include "tools/databuilder/SoundItems.h"

namespace databuilder {

// Character B's lines with their lip-sync tables and the spoken button names
// (content/speech.tsv, voices.tsv), and the written clue lines 'IST' 800 and 801
// (content/clues.tsv).
void AddSpeech(BuildContext& context, ModuleData& module4) {
    AddBuiltItems(BuildSpeech(SoundOptionsFor(context)), {&module4});
}

}  // namespace databuilder
