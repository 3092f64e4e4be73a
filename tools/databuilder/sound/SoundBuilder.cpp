#include "tools/databuilder/sound/SoundBuilder.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "platform/WavFile.h"
#include "tools/databuilder/sound/AudioConvert.h"
#include "tools/databuilder/sound/EffectSynth.h"
#include "tools/databuilder/sound/SndEncoders.h"

namespace databuilder {

namespace {

constexpr float kSpeechPeak = 0.85f;
constexpr int kRenderRate = 44100;
// Speech and music end this long after they fall quiet, so that nothing is cut
// and nothing waits in silence.
constexpr double kTailSeconds = 0.06;
constexpr int kEdgeFade = 24;

std::vector<uint8_t> Finish(std::vector<float> samples, int rate, float peak, float quiet) {
    auto out = Resample(samples, rate, kMixerRate);
    TrimTrailingSilence(out, quiet, static_cast<int>(kTailSeconds * kMixerRate));
    FadeEdges(out, kEdgeFade);
    NormalisePeak(out, peak);
    return ToUnsigned8(out);
}

void WriteListeningCopy(const SoundBuildOptions& options, int module, int number, const std::vector<uint8_t>& samples) {
    if (options.wavDir.empty()) return;
    std::filesystem::create_directories(options.wavDir);
    auto path = options.wavDir / (std::to_string(module) + "-" + std::to_string(number) + ".wav");
    if (!platform::WriteWav8Mono(path.string(), samples, kMixerRate)) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void AddSpeech(const SoundBuildOptions& options, std::vector<BuiltItem>& items) {
    const auto voices = ReadVoices(options.contentDir / "voices.tsv");
    SpeechSynth synth;
    for (const SpeechLine& line : ReadSpeech(options.contentDir / "speech.tsv")) {
        auto speaker = voices.find(line.speaker);
        if (speaker == voices.end()) {
            throw std::runtime_error("speech.tsv: sound " + std::to_string(line.number) + " has an unknown speaker \"" +
                                     line.speaker + "\"");
        }
        SpokenSound sound = MakeSpokenSound(synth, line.words, speaker->second);
        WriteListeningCopy(options, line.module, line.number, sound.samples);
        items.push_back({line.module, "SND", line.number, EncodeBlockCodedSnd(sound.samples)});
        if (speaker->second.lipSync) items.push_back({line.module, "CUE", line.number, EncodeCueTable(sound.cues)});
    }
}

void AddMusicAndEffects(const SoundBuildOptions& options, std::vector<BuiltItem>& items) {
    std::unique_ptr<MusicRenderer> renderer;  // started at the first score
    for (const SoundSource& s : ReadSoundSources(options.contentDir / "sounds.tsv")) {
        std::vector<uint8_t> samples;
        if (s.kind == SoundKind::Effect) {
            samples = MakeEffect(s.source, s.peak);
        } else {
            if (!renderer) renderer = std::make_unique<MusicRenderer>(options.soundFont, kRenderRate);
            auto path = options.contentDir / "music" / s.source;
            samples = MakeMusic(*renderer, ParseScore(ReadTextFile(path), path.string()), s.peak);
        }
        WriteListeningCopy(options, s.module, s.number, samples);
        items.push_back({s.module, "SND", s.number,
                         s.kind == SoundKind::Music ? EncodeZlibSnd(samples) : EncodeRawSnd(samples)});
    }
}

void AddClueLines(const SoundBuildOptions& options, std::vector<BuiltItem>& items) {
    const auto clues = ReadClueStrings(options.contentDir / "clues.tsv");
    std::vector<int> lists;
    for (const ClueString& c : clues) {
        if (std::find(lists.begin(), lists.end(), c.list) == lists.end()) lists.push_back(c.list);
    }
    for (int list : lists) items.push_back({4, "IST", list, EncodeStringList(StringsOfList(clues, list))});
}

}  // namespace

SpokenSound MakeSpokenSound(SpeechSynth& synth, const std::string& words, const Speaker& speaker) {
    SpokenLine line = synth.Speak(words, speaker.voice);
    SpokenSound sound;
    sound.samples = Finish(std::move(line.samples), line.sampleRate, kSpeechPeak, 0.004f);
    if (sound.samples.empty()) throw std::runtime_error("espeak-ng made no sound for \"" + words + "\"");
    if (speaker.lipSync) {
        const int lengthMs = static_cast<int>(sound.samples.size() * 1000 / kMixerRate);
        sound.cues = MakeCues(line.phonemes, std::max(lengthMs, 1));
    }
    return sound;
}

std::vector<uint8_t> MakeMusic(MusicRenderer& renderer, const Score& score, double peak) {
    return Finish(renderer.Render(score), renderer.SampleRate(), static_cast<float>(peak), 0.002f);
}

std::vector<uint8_t> MakeEffect(const std::string& name, double peak) {
    Effect effect{};
    if (!EffectByName(name, effect)) throw std::runtime_error("sounds.tsv: no effect named \"" + name + "\"");
    return Finish(SynthesiseEffect(effect, kRenderRate), kRenderRate, static_cast<float>(peak), 0.002f);
}

std::vector<BuiltItem> BuildSounds(const SoundBuildOptions& options) {
    std::vector<BuiltItem> items;
    AddSpeech(options, items);
    AddMusicAndEffects(options, items);
    AddClueLines(options, items);
    return items;
}

}  // namespace databuilder
