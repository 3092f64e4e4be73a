// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The readable tables in content/ from which the title's sounds and clue lines
// are made. Each is tab-separated text, one record a line; '#' lines and blank
// lines are skipped. A malformed line is reported with its file and line number.
//
//   voices.tsv  speaker, espeak-ng voice, rate, pitch, range, lip-sync (yes/no)
//   speech.tsv  module, sound number, name, speaker, words
//   sounds.tsv  module, sound number, name, kind (music, chime or effect), source
//               (a score in music/ or an effect's name), peak level (0..1)
// A name (a capital letter, then letters and digits; "-" for none) is what the
// title's code calls the sound by (names/SoundNames.h).
//   clues.tsv   'IST' list number, string number (from 1), name, text

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/databuilder/sound/SpeechSynth.h"

namespace databuilder {

struct Speaker {
    VoiceSettings voice;
    bool lipSync = false;
};

struct SpeechLine {
    int module = 4;
    int number = 0;
    std::string name = "-";
    std::string speaker;
    std::string words;
};

enum class SoundKind { Music, Chime, Effect };

struct SoundSource {
    int module = 4;
    int number = 0;
    std::string name = "-";
    SoundKind kind = SoundKind::Effect;
    std::string source;
    double peak = 0.5;
};

struct ClueString {
    int list = 0;
    int index = 0;
    std::string name = "-";
    std::string text;
};

std::map<std::string, Speaker> ReadVoices(const std::filesystem::path& file);
std::vector<SpeechLine> ReadSpeech(const std::filesystem::path& file);
std::vector<SoundSource> ReadSoundSources(const std::filesystem::path& file);
std::vector<ClueString> ReadClueStrings(const std::filesystem::path& file);

// An 'IST' item: the unused 16-bit header, then every string with its NUL. The
// strings are given in order from string 1; a missing number is an empty string.
std::vector<uint8_t> EncodeStringList(const std::vector<std::string>& strings);

// The strings of one list from the clue table, by number (gaps left empty).
std::vector<std::string> StringsOfList(const std::vector<ClueString>& clues, int list);

std::string ReadTextFile(const std::filesystem::path& file);

}  // namespace databuilder
