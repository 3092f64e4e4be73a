#pragma once
// Makes every sound item of the title, the lip-sync tables of character B's lines
// and the written clue lines from the tables in content/ (see SoundTables.h):
// speech block-coded with a "CUE" table, music zlib-coded, chimes and effects raw.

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
    // When not empty, every sound is also written there as "<module>-<number>.wav",
    // for listening.
    std::filesystem::path wavDir;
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

// Every item, in the tables' order. Throws std::runtime_error naming the source
// of any problem (a missing file, a bad line, an unknown speaker or effect).
std::vector<BuiltItem> BuildSounds(const SoundBuildOptions& options);

}  // namespace databuilder
