// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Makes every sound item of the title, the lip-sync tables of character B's lines
// and the written clue lines from the tables in content/ (see SoundTables.h):
// speech block-coded with a "CUE" table and a "CAP" caption (titledata/CaptionItem.h),
// music zlib-coded, chimes and effects raw.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/databuilder/sound/LipSync.h"
#include "tools/databuilder/sound/MusicRenderer.h"
#include "tools/databuilder/sound/SoundTables.h"

namespace databuilder {

struct SoundBuildOptions {
    std::filesystem::path contentDir;
    std::string soundFont = kDefaultSoundFont;
    // Marble colour c's name, which sound 841 + c and 'IST' 800 string c + 1 must
    // say; none checked when empty.
    std::vector<std::string> colourNames;
};

struct BuiltItem {
    int module = 0;
    std::string tag;
    int number = 0;
    std::vector<uint8_t> bytes;
};

// One spoken line as the title plays it, before block coding.
struct SpokenSound {
    std::vector<uint8_t> samples;  // 8-bit unsigned, 11025 Hz
    std::vector<Cue> cues;         // empty for speakers without lip sync
};

SpokenSound MakeSpokenSound(SpeechSynth& synth, const std::string& words, const Speaker& speaker);

// 8-bit samples of a score or an effect, levelled to `peak`.
std::vector<uint8_t> MakeMusic(MusicRenderer& renderer, const Score& score, double peak);
std::vector<uint8_t> MakeEffect(const std::string& name, double peak);

// The spoken lines (block-coded, with a "CUE" table for speakers with lip sync)
// and the clue strings ('IST'), in the tables' order. Throws std::runtime_error
// naming the source of any problem (a missing file, a bad line, an unknown
// speaker, a colour named out of order).
std::vector<BuiltItem> BuildSpeech(const SoundBuildOptions& options);

// Where one language's words and voices are: its PO file (po/<code>.po) and its
// speakers' voices (po/<code>.voices.tsv, laid out as content/voices.tsv).
struct LanguageSources {
    std::filesystem::path po;
    std::filesystem::path voices;
};

// That language's spoken lines (with "CUE" and "CAP" items) and clue lines, under
// the numbers of the English ones, from the sources' texts translated by the PO
// file. Throws std::runtime_error naming the PO file and the entry when one is
// missing, fuzzy or untranslated, or as BuildSpeech does.
std::vector<BuiltItem> BuildLanguage(const SoundBuildOptions& options, const LanguageSources& language);

// Music (zlib-coded), chimes and effects (raw), in the table's order; throws as above.
std::vector<BuiltItem> BuildMusicAndEffects(const SoundBuildOptions& options);

// The first place where a goal marble's spoken or written name does not hold its
// colour's name (e.g. "speech 843 does not say \"yellow\""), or "" when all do.
std::string ColourNameMismatch(const std::vector<SpeechLine>& speech, const std::vector<ClueString>& clues,
                               const std::vector<std::string>& colourNames);

}  // namespace databuilder
