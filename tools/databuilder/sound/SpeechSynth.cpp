// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/sound/SpeechSynth.h"

#include <espeak-ng/speak_lib.h>

#include <cstring>
#include <stdexcept>

#include "tools/databuilder/sound/ChildProcess.h"

namespace databuilder {

namespace {

// Exit codes of the child that speaks one line.
constexpr int kNoLibrary = 3;
constexpr int kNoVoice = 4;
constexpr int kNoSpeech = 5;

// The synthesiser's callback: every call's event list (even an empty one) carries
// the line being made as its user data.
int Collect(short* wav, int count, espeak_EVENT* events) {
    // The first event, even the list terminator, carries the SpokenLine passed to espeak_Synth;
    // with no event list or no line, returning 1 asks espeak-ng to abort the synthesis.
    auto* line = events ? static_cast<SpokenLine*>(events->user_data) : nullptr;
    if (!line) return 1;
    if (wav) {
        // The 16-bit samples become floats in -1..1: -32768 gives -1.0 and 16384 gives 0.5.
        for (int i = 0; i < count; ++i) line->samples.push_back(static_cast<float>(wav[i]) / 32768.0f);
    }
    for (espeak_EVENT* e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        if (e->type != espeakEVENT_PHONEME) continue;
        // The mnemonic field is a fixed char array that need not end in NUL, so it is copied into
        // a zeroed buffer one byte longer.
        char name[sizeof(e->id.string) + 1] = {};
        std::memcpy(name, e->id.string, sizeof(e->id.string));
        // audio_position is the phoneme's start in milliseconds from the start of the line, which
        // becomes PhonemeEvent::timeMs.
        line->phonemes.push_back({e->audio_position, name});
    }
    return 0;
}

using Send = std::function<bool(std::span<const uint8_t>)>;

// Sends the line in the order ParseLine reads it: sample rate, sample count, raw float samples,
// phoneme count, then each phoneme's time, name length and name bytes. The && chain stops at the
// first failed send.
bool SendLine(const Send& send, const SpokenLine& line) {
    const auto* samples = reinterpret_cast<const uint8_t*>(line.samples.data());
    bool ok = send(BytesOf(line.sampleRate)) && send(BytesOf(line.samples.size())) &&
              send({samples, line.samples.size() * sizeof(float)}) && send(BytesOf(line.phonemes.size()));
    for (const PhonemeEvent& p : line.phonemes) {
        ok = ok && send(BytesOf(p.timeMs)) && send(BytesOf(p.name.size())) &&
             send({reinterpret_cast<const uint8_t*>(p.name.data()), p.name.size()});
    }
    return ok;
}

// In the child: speak with a freshly started library.
int SpeakInChild(const Send& send, const std::string& words, const VoiceSettings& voice) {
    SpokenLine line;
    // Synchronous output makes espeak_Synth call Collect and return only when the line is done.
    // DONT_EXIT keeps a failed start from ending the process, so a non-positive rate becomes exit
    // code kNoLibrary.
    line.sampleRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr,
                                        espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT);
    if (line.sampleRate <= 0) return kNoLibrary;
    espeak_SetSynthCallback(Collect);
    if (espeak_SetVoiceByName(voice.voice.c_str()) != EE_OK) return kNoVoice;
    for (auto [parameter, value] : {std::pair{espeakRATE, voice.rate}, std::pair{espeakPITCH, voice.pitch},
                                    std::pair{espeakRANGE, voice.range}}) {
        if (espeak_SetParameter(parameter, value, 0) != EE_OK) return kNoVoice;
    }
    // The length counts the trailing NUL, and &line is the user data that reaches Collect through
    // every event list.
    if (espeak_Synth(words.c_str(), words.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &line) !=
        EE_OK) {
        return kNoSpeech;
    }
    return SendLine(send, line) ? 0 : kNoSpeech;
}

bool ParseLine(const std::string& bytes, SpokenLine& line) {
    ByteReader in(bytes);
    size_t samples = 0, phonemes = 0;
    // The sample count is checked against the bytes left before resizing, so a corrupt count
    // cannot ask for a huge allocation.
    if (!in.Read(line.sampleRate) || !in.Read(samples) || samples > in.Left() / sizeof(float)) return false;
    line.samples.resize(samples);
    if (!in.ReadBytes(line.samples.data(), samples * sizeof(float)) || !in.Read(phonemes)) return false;
    for (size_t i = 0; i < phonemes; ++i) {
        PhonemeEvent p;
        size_t length = 0;
        // A phoneme name longer than 16 bytes is taken as corrupt data.
        if (!in.Read(p.timeMs) || !in.Read(length) || length > 16) return false;
        p.name.resize(length);
        if (!in.ReadBytes(p.name.data(), length)) return false;
        line.phonemes.push_back(std::move(p));
    }
    return in.Left() == 0;
}

// Any code other than kNoLibrary and kNoVoice, including kNoSpeech, gives the could-not-speak
// message.
std::string Failure(int code, const std::string& words, const VoiceSettings& voice) {
    switch (code) {
        case kNoLibrary: return "espeak-ng could not start (is espeak-ng-data installed?)";
        case kNoVoice: return "espeak-ng has no voice \"" + voice.voice + "\" (or refused its settings)";
        default: return "espeak-ng could not speak \"" + words + "\"";
    }
}

}  // namespace

SpokenLine SpeechSynth::Speak(const std::string& words, const VoiceSettings& voice) {
    const std::string bytes = RunInChild([&](const Send& send) { return SpeakInChild(send, words, voice); },
                                         [&](int code) { return Failure(code, words, voice); });
    SpokenLine line;
    // Bytes from the child that do not parse, or that leave bytes over, are reported as a speech
    // failure for these words.
    if (!ParseLine(bytes, line)) throw std::runtime_error(Failure(kNoSpeech, words, voice));
    return line;
}

}  // namespace databuilder
