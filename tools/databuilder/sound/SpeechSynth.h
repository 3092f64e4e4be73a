// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Speech made with the espeak-ng library: one line of words in one voice gives
// its samples and the phonemes' start times, from which the lip-sync table is made.
// The same words and voice always give the same samples.

#include <string>
#include <vector>

namespace databuilder {

// How a speaker sounds: an espeak-ng voice name (language + variant, e.g.
// "en-us+f4"), words per minute, base pitch and pitch range (0..100 each).
struct VoiceSettings {
    std::string voice;
    int rate = 150;
    int pitch = 50;
    int range = 50;
};

struct PhonemeEvent {
    int timeMs = 0;    // from the start of the line
    std::string name;  // espeak's phoneme mnemonic ("w", "O:", "T", "_:" ...)
};

struct SpokenLine {
    int sampleRate = 0;
    std::vector<float> samples;  // -1..1
    std::vector<PhonemeEvent> phonemes;
};

// Each line is spoken by a fresh synthesiser in a child process: the library keeps
// state from one utterance to the next (pitch flutter, echo), so a line spoken in
// the builder's own process would depend on every line spoken before it.
class SpeechSynth {
public:
    // Throws std::runtime_error when the library, its data or the voice is
    // missing, or when synthesis fails.
    SpokenLine Speak(const std::string& words, const VoiceSettings& voice);
};

}  // namespace databuilder
