// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/sound/SoundBuilder.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "base/Cp1252.h"
#include "titledata/CaptionItem.h"
#include "titledata/SoundCodecs.h"
#include "tools/databuilder/sound/AudioConvert.h"
#include "tools/databuilder/sound/EffectSynth.h"
#include "tools/databuilder/sound/WorkPool.h"
#include "tools/databuilder/lang/Translations.h"

namespace databuilder {

namespace {

// Turns the content tables into title items. Speech lines are first checked for marble colour
// names. Each then gets a caption, is spoken through SpeechSynth, is finished to 8-bit mixer-rate
// samples and, for lip-synced speakers, gets a cue table. Clue strings become one 'IST' item per
// list number. Music and chimes render through one lazily started MusicRenderer, effects through
// EffectSynth, and all share Finish. BuildLanguage runs the same speech and clue path on texts
// translated by a PO file, keeping the English item numbers.
constexpr float kSpeechPeak = 0.85f;
constexpr int kRenderRate = 22050;  // twice the mixer rate: little to resample
// Speech and music end this long after they fall quiet, so that nothing is cut
// and nothing waits in silence.
constexpr double kTailSeconds = 0.06;
constexpr int kEdgeFade = 24;

// How each kind of sound is stored: speech block-coded (small, lossy within a few
// steps), music exact and compressed, short effects as they are.
constexpr titledata::SndEncoding kSpeechEncoding = titledata::SndEncoding::BlockCoded;
// Chimes and effects both fall to Raw; speech does not come here and uses kSpeechEncoding.
titledata::SndEncoding EncodingOf(SoundKind kind) {
    return kind == SoundKind::Music ? titledata::SndEncoding::Zlib : titledata::SndEncoding::Raw;
}

std::vector<uint8_t> EncodeSound(titledata::SndEncoding encoding, std::span<const uint8_t> samples) {
    return titledata::CodecOf(encoding).encode(samples);
}

// Trimming runs after resampling, so the kept tail is counted in mixer samples (0.06 s is 661 at
// 11025 Hz). Fading follows trimming, so it works on the edges that are kept. Levelling to peak
// comes last, just before the 8-bit conversion, so no later step changes the peak.
std::vector<uint8_t> Finish(std::vector<float> samples, int rate, float peak, float quiet) {
    auto out = Resample(samples, rate, kMixerRate);
    TrimTrailingSilence(out, quiet, static_cast<int>(kTailSeconds * kMixerRate));
    FadeEdges(out, kEdgeFade);
    NormalisePeak(out, peak);
    return ToUnsigned8(out);
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A case-insensitive substring test: "Yellow" is found in "the yellow marble".
bool Says(const std::string& text, const std::string& name) { return Lower(text).find(Lower(name)) != std::string::npos; }

// Colour c is named by sound 841 + c and by string c + 1 of clue list 800, so colour 0 is sound
// 841 and string 1.
constexpr int kFirstMarbleName = 841;
constexpr int kGoalLines = 800;

// The caption of a line: the very words the line is synthesised from, in the
// title's code page.
std::vector<uint8_t> CaptionOf(const SpeechLine& line, const std::string& source) {
    // Conversion gives no value for a character outside the code page; an empty or over-long
    // caption is refused as well.
    auto text = base::Utf8ToCp1252(line.words);
    if (!text || text->empty() || text->size() > titledata::kMaxCaptionBytes) {
        throw std::runtime_error(source + ": the words of sound " + std::to_string(line.number) +
                                 " cannot be a caption (empty, too long, or a character the title's fonts lack)");
    }
    return titledata::EncodeCaptionItem(*text);
}

// One line's sound, lip-sync table and caption.
std::vector<BuiltItem> SpeechItems(const SpeechLine& line, const Speaker& speaker, const std::string& source) {
    // The caption is made before synthesis, so a bad caption fails before anything is spoken.
    // Items go out as SND, then CUE when the speaker has lip sync, then CAP, all under the line's
    // module and number.
    auto caption = CaptionOf(line, source);
    SpeechSynth synth;
    SpokenSound sound = MakeSpokenSound(synth, line.words, speaker);
    std::vector<BuiltItem> items;
    items.push_back({line.module, "SND", line.number, EncodeSound(kSpeechEncoding, sound.samples)});
    if (speaker.lipSync) items.push_back({line.module, "CUE", line.number, EncodeCueTable(sound.cues)});
    items.push_back({line.module, "CAP", line.number, std::move(caption)});
    return items;
}

// source names where the words come from, for messages. The lines are made on
// every core at once and added in their order in the table.
void AddSpeech(const std::map<std::string, Speaker>& voices, const std::vector<SpeechLine>& lines,
               const std::string& source, std::vector<BuiltItem>& items) {
    std::vector<const Speaker*> speakers;
    // Every speaker is looked up before any line is spoken, so an unknown speaker stops the build
    // at once.
    for (const SpeechLine& line : lines) {
        auto speaker = voices.find(line.speaker);
        if (speaker == voices.end()) {
            throw std::runtime_error("speech.tsv: sound " + std::to_string(line.number) + " has an unknown speaker \"" +
                                     line.speaker + "\"");
        }
        speakers.push_back(&speaker->second);
    }
    // Each line writes only its own slot, so the joined result keeps table order whatever order
    // the lines finish in.
    std::vector<std::vector<BuiltItem>> made(lines.size());
    // One line at a time: each line is spoken in a forked child, and a child forked
    // while other threads run can wait for ever on a lock one of them held (a
    // sanitizer build's data step hung that way).
    constexpr unsigned kOneAtATime = 1;
    RunEach(lines.size(), [&](size_t i) { made[i] = SpeechItems(lines[i], *speakers[i], source); }, kOneAtATime);
    for (auto& lineItems : made) std::move(lineItems.begin(), lineItems.end(), std::back_inserter(items));
}

void AddMusicAndEffects(const SoundBuildOptions& options, std::vector<BuiltItem>& items) {
    std::unique_ptr<MusicRenderer> renderer;  // started at the first score
    for (const SoundSource& s : ReadSoundSources(options.contentDir / "sounds.tsv")) {
        std::vector<uint8_t> samples;
        if (s.kind == SoundKind::Effect) {
            samples = MakeEffect(s.source, s.peak);
        } else {
            // Started only when a music or chime source appears, so a table of effects alone never
            // needs the sound font.
            if (!renderer) renderer = std::make_unique<MusicRenderer>(options.soundFont, kRenderRate);
            // Score files live under the content's music folder, and this path names the file in
            // parse errors.
            auto path = options.contentDir / "music" / s.source;
            samples = MakeMusic(*renderer, ParseScore(ReadTextFile(path), path.string()), s.peak);
        }
        items.push_back({s.module, "SND", s.number, EncodeSound(EncodingOf(s.kind), samples)});
    }
}

// The strings of the clue board are in the title's code page, as its fonts are.
std::vector<std::string> InCodePage(std::vector<std::string> strings, int list, const std::string& source) {
    for (size_t i = 0; i < strings.size(); ++i) {
        auto text = base::Utf8ToCp1252(strings[i]);
        if (!text) {
            throw std::runtime_error(source + ": 'IST' " + std::to_string(list) + " string " + std::to_string(i + 1) +
                                     " holds a character the title's fonts lack");
        }
        strings[i] = std::move(*text);
    }
    return strings;
}

void AddClueLines(const std::vector<ClueString>& clues, const std::string& source, std::vector<BuiltItem>& items) {
    std::vector<int> lists;
    for (const ClueString& c : clues) {
        // Lists are taken in first-seen order and each only once, giving one 'IST' item per list;
        // all of them go to module 4.
        if (std::find(lists.begin(), lists.end(), c.list) == lists.end()) lists.push_back(c.list);
    }
    for (int list : lists) {
        items.push_back({4, "IST", list, EncodeStringList(InCodePage(StringsOfList(clues, list), list, source))});
    }
}

}  // namespace

SpokenSound MakeSpokenSound(SpeechSynth& synth, const std::string& words, const Speaker& speaker) {
    SpokenLine line = synth.Speak(words, speaker.voice);
    SpokenSound sound;
    // 0.004 is the quiet level for speech, twice the 0.002 used for music and effects.
    sound.samples = Finish(std::move(line.samples), line.sampleRate, kSpeechPeak, 0.004f);
    if (sound.samples.empty()) throw std::runtime_error("espeak-ng made no sound for \"" + words + "\"");
    if (speaker.lipSync) {
        // The length in whole milliseconds comes from the finished sample count: 5512 samples at
        // 11025 Hz is 499 ms. Fewer than 12 samples round to 0, hence the max with 1 that MakeCues
        // requires.
        const int lengthMs = static_cast<int>(sound.samples.size() * 1000 / kMixerRate);
        try {
            sound.cues = MakeCues(line.phonemes, std::max(lengthMs, 1));
        } catch (const UnknownPhoneme& e) {
            throw std::runtime_error(std::string(e.what()) + ", in \"" + words + "\"");
        }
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

std::string ColourNameMismatch(const std::vector<SpeechLine>& speech, const std::vector<ClueString>& clues,
                               const std::vector<std::string>& colourNames) {
    // Colours are checked in order and the first mismatch is returned, with the speech line
    // checked before the clue string. An empty colourNames returns "" at once, and a colour whose
    // sound or string is absent is not reported.
    for (size_t c = 0; c < colourNames.size(); ++c) {
        const int sound = kFirstMarbleName + static_cast<int>(c);
        for (const SpeechLine& line : speech) {
            if (line.number == sound && !Says(line.words, colourNames[c])) {
                return "speech " + std::to_string(sound) + " does not say \"" + colourNames[c] + "\"";
            }
        }
        for (const ClueString& clue : clues) {
            if (clue.list == kGoalLines && clue.index == static_cast<int>(c) + 1 && !Says(clue.text, colourNames[c])) {
                return "'IST' 800 string " + std::to_string(c + 1) + " does not say \"" + colourNames[c] + "\"";
            }
        }
    }
    return {};
}

std::vector<BuiltItem> BuildSpeech(const SoundBuildOptions& options) {
    const auto lines = ReadSpeech(options.contentDir / "speech.tsv");
    const auto clues = ReadClueStrings(options.contentDir / "clues.tsv");
    // Checked before any speech is synthesised, so a misnamed colour stops the build before the
    // slow step.
    if (auto mismatch = ColourNameMismatch(lines, clues, options.colourNames); !mismatch.empty()) {
        throw std::runtime_error("marble colour names out of order: " + mismatch);
    }
    std::vector<BuiltItem> items;
    AddSpeech(ReadVoices(options.contentDir / "voices.tsv"), lines, "speech.tsv", items);
    AddClueLines(clues, "clues.tsv", items);
    return items;
}

std::vector<BuiltItem> BuildLanguage(const SoundBuildOptions& options, const LanguageSources& language) {
    const auto po = ReadPoFile(language.po);
    // Every translatable text is looked up before any line is spoken, and the PO path names the
    // source in each later message.
    const auto words = TranslationsFor(TranslatableTexts(options.contentDir), po, language.po.string());
    const auto lines = Translated(ReadSpeech(options.contentDir / "speech.tsv"), words);
    const auto clues = Translated(ReadClueStrings(options.contentDir / "clues.tsv"), words);
    std::vector<BuiltItem> items;
    AddSpeech(ReadVoices(language.voices), lines, language.po.string(), items);
    AddClueLines(clues, language.po.string(), items);
    return items;
}

std::vector<BuiltItem> BuildMusicAndEffects(const SoundBuildOptions& options) {
    std::vector<BuiltItem> items;
    AddMusicAndEffects(options, items);
    return items;
}

}  // namespace databuilder
