// SPDX-License-Identifier: GPL-3.0-or-later
// The data builder's sound side: the "SND" encoders against the engine's own
// decoder, lip-sync tables against the engine's cue reader, the score and table
// readers, and the speech of the title's own lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

#include "sound/SndDecoder.h"
#include "sprites/speech/Speech.h"
#include "tests/support/TestSupport.h"
#include "text/ListString.h"
#include "titledata/SndEncoders.h"
#include "tools/databuilder/sound/AudioConvert.h"
#include "tools/databuilder/sound/ChildProcess.h"
#include "tools/databuilder/sound/EffectSynth.h"
#include "tools/databuilder/sound/LipSync.h"
#include "tools/databuilder/sound/MusicRenderer.h"
#include "tools/databuilder/sound/MusicScore.h"
#include "tools/databuilder/sound/SoundBuilder.h"
#include "tools/databuilder/sound/SoundTables.h"

namespace db = databuilder;

namespace {

const std::filesystem::path kContent = CONTENT_DIR;

// What the engine's decoder made of one item: the encoding it reported, all blocks flattened into
// one sample run, and how many blocks there were. The encoding starts as ExternalFile, so a decode
// that fails leaves that value and empty samples.
struct Decoded {
    SndEncoding encoding = SndEncoding::ExternalFile;
    std::vector<uint8_t> samples;
    size_t blocks = 0;
};

// Runs an encoded item through the engine's own DecodeSnd, which reads from a span over the bytes,
// so every encoder is checked against the reader that plays it. The prefix argument is a path that
// does not exist. A failed decode records a nonfatal failure and returns zero blocks and no
// samples, so the caller's size assertion stops the test.
Decoded DecodeWithEngine(const std::vector<uint8_t>& item) {
    SpanSndReader reader(item);
    Decoded d;
    auto blocks = DecodeSnd(reader, "/nonexistent-prefs/", &d.encoding);
    EXPECT_TRUE(blocks.has_value());
    if (!blocks) return d;
    d.blocks = blocks->size();
    d.samples = Flatten(*blocks);
    return d;
}

// Largest absolute difference between samples at the same index, over the shorter of the two runs;
// each uint8_t is promoted to int, so the subtraction can be negative before abs. For a={10,200}
// and b={13,190} the result is 10. Extra samples in the longer run are ignored, so callers check
// the sizes separately.
int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int worst = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

// Root-mean-square difference over the shorter run. The max with 1 keeps two empty runs from
// dividing by zero; that case gives 0.
double RmsDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    double sum = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum / static_cast<double>(std::max<size_t>(1, std::min(a.size(), b.size()))));
}

// ---- the block coder, decoded by the engine ------------------------------------

struct SignalCase {
    // Test-name suffix for the instantiation below; make builds the input samples.
    const char* what;
    std::vector<uint8_t> (*make)();
};

// Five thousand samples at 128, the midpoint of unsigned 8-bit audio, which is silence.
std::vector<uint8_t> Silence() { return std::vector<uint8_t>(5000, 128); }
std::vector<uint8_t> Sweep() {
    // A loud rising tone crossing a block boundary: every group mode gets used.
    std::vector<uint8_t> s(15000);
    // The phase is accumulated rather than computed from i, so a rising frequency changes pitch
    // smoothly instead of jumping. The frequency runs from 100 Hz at i=0 to nearly 2600 Hz at the
    // end, at 11025 samples per second; the amplitude of 120 keeps every sample between 8 and 248.
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        phase += 2 * std::numbers::pi * (100 + 2500.0 * i / s.size()) / 11025;
        s[i] = static_cast<uint8_t>(std::lround(128 + 120 * std::sin(phase)));
    }
    return s;
}
std::vector<uint8_t> Extremes() {
    // Jumps between the ends of the range: no delta group can follow, literals must.
    std::vector<uint8_t> s(3000);
    // Since 7919 leaves 2 when divided by 3, (i*7919)%3 is 0 exactly when i%3 is 0. So every third
    // sample is 255, the others are 0 when i%5 is 0 and 131 otherwise: i=0 gives 255, i=5 gives 0,
    // i=1 gives 131.
    for (size_t i = 0; i < s.size(); ++i) s[i] = (i * 7919) % 3 == 0 ? 255 : (i % 5 == 0 ? 0 : 131);
    return s;
}
std::vector<uint8_t> ExactBlocks() {
    // 20480 samples are exactly two blocks of 10240, so the last block is full; the expected count
    // is (20480+10239)/10240 = 2.
    std::vector<uint8_t> s(20480);
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<uint8_t>(128 + 40 * std::sin(i / 9.0));
    return s;
}
// The smallest input the coder accepts: one sample, one block.
std::vector<uint8_t> OneSample() { return {77}; }

class BlockCoderTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(BlockCoderTest, EngineDecodesWithinTheTolerance) {
    const auto samples = GetParam().make();
    const auto item = titledata::EncodeBlockCodedSnd(samples);
    const Decoded d = DecodeWithEngine(item);
    EXPECT_EQ(d.encoding, SndEncoding::BlockCoded);
    ASSERT_EQ(d.samples.size(), samples.size());
    // The block count is the sample count divided by 10240, rounded up: 15000 gives 2, 5000 gives
    // 1, and 1 gives 1.
    EXPECT_EQ(d.blocks, (samples.size() + 10239) / 10240);
    // The block coder is lossy; each decoded sample may differ from its source by up to
    // kBlockCoderTolerance.
    EXPECT_LE(MaxDifference(d.samples, samples), titledata::kBlockCoderTolerance);
}

// The name generator uses each case's `what`, so results read as, for example,
// Signals/BlockCoderTest.EngineDecodesWithinTheTolerance/sweep.
INSTANTIATE_TEST_SUITE_P(Signals, BlockCoderTest,
                         ::testing::Values(SignalCase{"silence", Silence}, SignalCase{"sweep", Sweep},
                                           SignalCase{"extremes", Extremes}, SignalCase{"exact_blocks", ExactBlocks},
                                           SignalCase{"one_sample", OneSample}),
                         [](const auto& info) { return std::string(info.param.what); });

// A sine with a period of about 38 samples must code to less than half its length, and 5000
// samples of silence to under 200 bytes.
TEST(BlockCoder, SmoothSoundIsSmallerThanItsSamples) {
    std::vector<uint8_t> samples(11025);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint8_t>(128 + 50 * std::sin(i / 6.0));
    EXPECT_LT(titledata::EncodeBlockCodedSnd(samples).size(), samples.size() / 2);
    EXPECT_LT(titledata::EncodeBlockCodedSnd(Silence()).size(), 200u);
}

// Empty input throws, and so does input of 1001 blocks of 10240 samples.
TEST(BlockCoder, RefusesWhatTheTableCannotHold) {
    EXPECT_THROW(titledata::EncodeBlockCodedSnd({}), std::invalid_argument);
    std::vector<uint8_t> tooLong(1001 * 10240, 128);
    EXPECT_THROW(titledata::EncodeBlockCodedSnd(tooLong), std::invalid_argument);
}

// ---- raw and zlib --------------------------------------------------------------

TEST(RawAndZlib, ZlibIsExact) {
    // Zlib is lossless, so the decoded samples must equal the input exactly, unlike the block
    // coder's tolerance.
    const auto samples = Sweep();
    const Decoded d = DecodeWithEngine(titledata::EncodeZlibSnd(samples));
    EXPECT_EQ(d.encoding, SndEncoding::Zlib);
    EXPECT_EQ(d.samples, samples);
}

TEST(RawAndZlib, RawKeepsTheSamples) {
    const auto samples = Sweep();
    const Decoded d = DecodeWithEngine(titledata::EncodeRawSnd(samples));
    EXPECT_EQ(d.encoding, SndEncoding::Raw);
    EXPECT_EQ(d.samples, samples);
}

// Three samples come back as ten: the decoder pads with silence (128) up to the length the header
// gives.
TEST(RawAndZlib, ShortRawIsFilledToTheHeadersLength) {
    const Decoded d = DecodeWithEngine(titledata::EncodeRawSnd(std::vector<uint8_t>{200, 60, 128}));
    EXPECT_EQ(d.encoding, SndEncoding::Raw);
    EXPECT_EQ(d.samples, (std::vector<uint8_t>{200, 60, 128, 128, 128, 128, 128, 128, 128, 128}));
}

TEST(RawAndZlib, RawThatLooksLikeAHeaderIsLedBySilence) {
    // Read as it stands, these would be a block table of one block, or an external file.
    for (std::vector<uint8_t> samples : {std::vector<uint8_t>{1, 0, 9, 0, 0, 0, 0, 4, 0, 0, 130, 126},
                                         std::vector<uint8_t>{'F', 'E', 0, 0, 'x', 0, 128, 128, 128, 128}}) {
        // Each input's first bytes could be taken for another encoding's header. The encoder leads
        // them with two extra samples, so the decoded run is two longer; the first must be silence
        // and the source follows from index 2. Only index 0 is checked against 128.
        const Decoded d = DecodeWithEngine(titledata::EncodeRawSnd(samples));
        EXPECT_EQ(d.encoding, SndEncoding::Raw);
        ASSERT_EQ(d.samples.size(), samples.size() + 2);
        EXPECT_EQ(d.samples[0], 128);
        EXPECT_TRUE(std::equal(samples.begin(), samples.end(), d.samples.begin() + 2));
    }
}

// ---- lip sync ------------------------------------------------------------------

TEST(LipSync, PhonemesGiveTheirMouths) {
    // Each case pairs a phoneme code with the mouth shape it must map to; the phoneme is streamed
    // into any failure message.
    struct Case {
        const char* phoneme;
        db::MouthShape shape;
    };
    for (auto [p, shape] : {Case{"m", db::MouthShape::Closed}, Case{"b", db::MouthShape::Closed},
                            Case{"f", db::MouthShape::Teeth}, Case{"v", db::MouthShape::Teeth},
                            Case{"T", db::MouthShape::Tongue}, Case{"l", db::MouthShape::Tongue},
                            Case{"s", db::MouthShape::Tongue}, Case{"O:", db::MouthShape::Round},
                            Case{"u:", db::MouthShape::Round}, Case{"w", db::MouthShape::Round},
                            Case{"i:", db::MouthShape::Wide}, Case{"E", db::MouthShape::Wide},
                            Case{"a", db::MouthShape::Open}, Case{"aI", db::MouthShape::Open},
                            Case{"_:", db::MouthShape::Rest}, Case{"_", db::MouthShape::Rest}}) {
        // The phoneme is streamed into the failure so a wrong mapping names the code that failed.
        EXPECT_EQ(db::MouthShapeOf(p), shape) << p;
    }
}

// The other languages' sounds: rounded front vowels round the lips, nasal vowels
// keep their vowel's mouth, taps and trills are the tongue's, the Spanish soft "b"
// closes the lips.
TEST(LipSync, OtherLanguagesPhonemesGiveTheirMouths) {
    struct Case {
        const char* phoneme;
        db::MouthShape shape;
    };
    // The case list continues into the codes of several other languages, named in the inline
    // comment below.
    for (auto [p, shape] : {Case{"y", db::MouthShape::Round}, Case{"Y", db::MouthShape::Round},
                            Case{"y:", db::MouthShape::Round}, Case{"W~", db::MouthShape::Round},
                            Case{"O~", db::MouthShape::Round}, Case{"A~", db::MouthShape::Open},
                            Case{"E~", db::MouthShape::Wide}, Case{"pF", db::MouthShape::Closed},
                            Case{"ts", db::MouthShape::Tongue}, Case{"C", db::MouthShape::Wide},
                            Case{"R", db::MouthShape::Open}, Case{"_!", db::MouthShape::Rest},
                            // Spanish, Italian, Dutch
                            Case{"B", db::MouthShape::Closed}, Case{"**", db::MouthShape::Tongue},
                            Case{"*", db::MouthShape::Tongue}, Case{"n^", db::MouthShape::Tongue},
                            Case{"Q", db::MouthShape::Wide}, Case{"oI", db::MouthShape::Round},
                            Case{"8", db::MouthShape::Round}, Case{"Wy", db::MouthShape::Round},
                            Case{"v#", db::MouthShape::Teeth}, Case{"a:", db::MouthShape::Open}}) {
        EXPECT_EQ(db::MouthShapeOf(p), shape) << p;
    }
}

// Each unknown code must throw UnknownPhoneme whose message quotes the code followed by the words
// "has no mouth shape". ADD_FAILURE runs only if no exception was thrown.
TEST(LipSync, APhonemeWithoutAMouthStopsTheBuildNamingIt) {
    for (const char* p : {"Q~", "zz", "@@"}) {
        try {
            db::MouthShapeOf(p);
            ADD_FAILURE() << p;
        } catch (const db::UnknownPhoneme& e) {
            EXPECT_NE(std::string(e.what()).find("\"" + std::string(p) + "\" has no mouth shape"), std::string::npos)
                << e.what();
        }
    }
    // MakeCues throws the same exception when one event's phoneme has no shape, even after an
    // event that does.
    const std::vector<db::PhonemeEvent> events = {{0, "m"}, {100, "Q~"}};
    EXPECT_THROW(db::MakeCues(events, 300), db::UnknownPhoneme);
}

TEST(LipSync, CuesMergeFlickerAndEndAtRest) {
    // "map": closed, open, closed; the "t" comes 20 ms after "a" and loses to it.
    std::vector<db::PhonemeEvent> events = {{0, "m"}, {90, "a"}, {110, "t"}, {200, "p"}, {300, "_:"}};
    // In a 400 ms sound: m closed at 0, a open at 90, t (tongue) at 110 merged into the open cue,
    // p closed at 200, and the rest pose at 300, giving four cues.
    auto cues = db::MakeCues(events, 400);
    ASSERT_EQ(cues.size(), 4u);
    EXPECT_EQ(cues[0].sprite, db::MouthSprite(db::MouthShape::Closed));
    EXPECT_EQ(cues[1].sprite, db::MouthSprite(db::MouthShape::Open));
    EXPECT_EQ(cues[1].timeMs, 90);
    EXPECT_EQ(cues[2].timeMs, 200);
    EXPECT_EQ(cues[3].timeMs, 300);
    EXPECT_EQ(cues[3].sprite, db::kRestPoseSprite);
}

TEST(LipSync, EventsPastTheEndAreHeldInside) {
    // The synthesiser's last events may fall after the trimmed sound's end.
    std::vector<db::PhonemeEvent> events = {{0, "h"}, {60, "O:"}, {700, "l"}, {900, "_:"}};
    // The sound is 500 ms long but two events fall at 700 and 900 ms. Every cue must still come
    // before 500 ms, each strictly later than the one before, with the rest pose last.
    auto cues = db::MakeCues(events, 500);
    ASSERT_FALSE(cues.empty());
    EXPECT_EQ(cues.back().sprite, db::kRestPoseSprite);
    for (size_t i = 0; i < cues.size(); ++i) {
        EXPECT_LT(cues[i].timeMs, 500);
        if (i > 0) {
            EXPECT_GT(cues[i].timeMs, cues[i - 1].timeMs);
        }
    }
    // With no events, MakeCues still gives exactly one cue.
    EXPECT_EQ(db::MakeCues({}, 300).size(), 1u);
}

TEST(LipSync, TableReadsBackThroughTheEngine) {
    std::vector<db::Cue> cues = {{0, 801}, {500, 802}, {1234, 800}};
    // The builder's cue table is parsed by the engine's ParseCueItem, which gives times in ticks.
    // Both checked values fit 60 ticks per second: 500 × 60 / 1000 = 30, and 1234 × 60 / 1000 =
    // 74.04, read as 74.
    auto parsed = ParseCueItem(db::EncodeCueTable(cues));
    ASSERT_EQ(parsed.size(), 3u);
    EXPECT_EQ(parsed[1].ticks, 30);  // 500 ms
    EXPECT_EQ(parsed[1].sprite, 802);
    EXPECT_EQ(parsed[2].ticks, 74);
    EXPECT_EQ(parsed[2].sprite, 800);
}

// ---- work in a child process -----------------------------------------------------

TEST(ChildProcess, BringsBackTheBytesOrTheFailure) {
    using Send = std::function<bool(std::span<const uint8_t>)>;
    // Turns a child's exit code into the text of the runtime_error that RunInChild is expected to
    // throw.
    auto describe = [](int code) { return "failed with " + std::to_string(code); };
    const std::string bytes = db::RunInChild(
        [](const Send& send) {
            // The parent must keep reading while the child writes, or a write this large could not
            // finish. The two sends arrive in order, one after the other, in the returned string:
            // 200002 bytes, with index 199999 the big block's last byte and the final byte 2.
            const std::vector<uint8_t> big(200000, 7);  // more than a pipe holds at once
            // Exit code 0 only when both sends succeed, and 9 otherwise, which would surface as
            // the text "failed with 9".
            return send(big) && send(std::vector<uint8_t>{1, 2}) ? 0 : 9;
        },
        describe);
    ASSERT_EQ(bytes.size(), 200002u);
    EXPECT_EQ(bytes[199999], 7);
    EXPECT_EQ(bytes.back(), 2);
    // Returns the message of the runtime_error that RunInChild throws, or "no failure" when it
    // returns normally.
    auto failure = [&](const std::function<int(const Send&)>& work) {
        try {
            db::RunInChild(work, describe);
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("no failure");
    };
    // A nonzero exit code of 7 reaches the parent as the describe text for 7.
    EXPECT_EQ(failure([](const Send&) { return 7; }), "failed with 7");
    // An exception in the child ends the child, not the test.
    EXPECT_EQ(failure([](const Send&) -> int { throw std::runtime_error("in the child"); }), "failed with 1");
}

// ---- the title's speech ----------------------------------------------------------

TEST(TitleSpeech, LinesDecodeCloseToTheSynthesisAndCloseAtRest) {
    // For three of the title's own lines, each is synthesised with its speaker's voice,
    // block-coded and decoded by the engine. The result is checked against both the largest-error
    // bound and an RMS bound of 1.5, and the lip-sync cues must stay inside the sound.
    const auto voices = db::ReadVoices(kContent / "voices.tsv");
    const auto lines = db::ReadSpeech(kContent / "speech.tsv");
    db::SpeechSynth synth;
    for (int number : {25, 803, 863}) {
        auto line = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.number == number; });
        ASSERT_NE(line, lines.end()) << number;
        // voices.at throws if a line names a speaker that voices.tsv lacks, which ends this test
        // with an error.
        const auto sound = db::MakeSpokenSound(synth, line->words, voices.at(line->speaker));
        SCOPED_TRACE(line->words);

        const Decoded d = DecodeWithEngine(titledata::EncodeBlockCodedSnd(sound.samples));
        EXPECT_EQ(d.encoding, SndEncoding::BlockCoded);
        ASSERT_EQ(d.samples.size(), sound.samples.size());
        EXPECT_LE(MaxDifference(d.samples, sound.samples), titledata::kBlockCoderTolerance);
        EXPECT_LT(RmsDifference(d.samples, sound.samples), 1.5);

        // The length in whole milliseconds is the sample count times 1000 over the mixer rate,
        // rounded down; cue times must be below it.
        const int lengthMs = static_cast<int>(sound.samples.size() * 1000 / db::kMixerRate);
        EXPECT_GT(lengthMs, 300);
        ASSERT_GE(sound.cues.size(), 3u);
        for (size_t i = 0; i < sound.cues.size(); ++i) {
            EXPECT_GE(sound.cues[i].timeMs, 0);
            EXPECT_LT(sound.cues[i].timeMs, lengthMs);
            if (i > 0) {
                EXPECT_GT(sound.cues[i].timeMs, sound.cues[i - 1].timeMs);
            }
            // Every cue sprite must be a mouth sprite, numbered 800 to 806.
            EXPECT_GE(sound.cues[i].sprite, 800);
            EXPECT_LE(sound.cues[i].sprite, 806);
        }
        EXPECT_EQ(sound.cues.back().sprite, db::kRestPoseSprite);
    }
}

TEST(TitleSpeech, SameWordsGiveTheSameSamples) {
    db::SpeechSynth synth;
    // A speaker built in place from a voice name, three numbers and a flag, so this test does not
    // depend on voices.tsv.
    const db::Speaker speaker{{"en-us+f4", 135, 72, 65}, true};
    const auto a = db::MakeSpokenSound(synth, "Walk north two steps.", speaker);
    const auto b = db::MakeSpokenSound(synth, "Great job!", speaker);
    const auto c = db::MakeSpokenSound(synth, "Walk north two steps.", speaker);
    // Speaking the same words twice gives identical samples, and different words give different
    // ones, so built data does not change between runs.
    EXPECT_EQ(a.samples, c.samples);
    EXPECT_NE(a.samples, b.samples);
}

TEST(TitleSpeech, UnknownVoiceIsReported) {
    db::SpeechSynth synth;
    // A voice name the synthesiser does not know must throw runtime_error rather than produce
    // sound.
    EXPECT_THROW(synth.Speak("Hello", {"no-such-voice-xx", 140, 50, 50}), std::runtime_error);
}

// ---- scores, music and effects ---------------------------------------------------

TEST(Scores, NoteNames) {
    struct Case {
        const char* name;
        int key;
    };
    // Keys are numbered 12 × (octave + 1) + semitone: C4 = 60, C#5 = 72 + 1 = 73, Bb3 = 48 + 10 =
    // 58, C-1 = 0. A bare number is taken as the key. Unknown letters, a missing octave, 128 and
    // G10 (139) give -1.
    for (auto [name, key] : {Case{"C4", 60}, Case{"A4", 69}, Case{"C#5", 73}, Case{"Bb3", 58}, Case{"C-1", 0},
                             Case{"42", 42}, Case{"H4", -1}, Case{"C", -1}, Case{"128", -1}, Case{"G10", -1}}) {
        EXPECT_EQ(db::KeyOfName(name), key) << name;
    }
}

TEST(Scores, ChordsAndSettings) {
    // The note line "1 0.5 2 C4,E4 80" has a chord of two keys, so it becomes two notes; the
    // second is E4, key 64. Text after # is ignored. At tempo 90, beat 1.5 falls at 1.5 × 60 / 90
    // = 1.0 seconds.
    auto score = db::ParseScore("tempo 90\nprogram 2 12\n# a chord\n1 0.5 2 C4,E4 80  # comment\n", "t.score");
    EXPECT_EQ(score.tempo, 90);
    ASSERT_EQ(score.programs.size(), 1u);
    EXPECT_EQ(score.programs[0], std::make_pair(2, 12));
    ASSERT_EQ(score.notes.size(), 2u);
    EXPECT_EQ(score.notes[1].key, 64);
    EXPECT_DOUBLE_EQ(score.SecondsAt(1.5), 1.0);
}

TEST(Scores, MistakesNameTheirLine) {
    for (const char* text : {"tempo 120\n0 1 0 C4 200\n", "tempo 120\n0 1 0 X4 90\n", "tempo 120\nloud 3\n",
                             "tempo 120\n0 1 16 C4 90\n"}) {
        try {
            db::ParseScore(text, "bad.score");
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("bad.score:2"), std::string::npos) << e.what();
        }
    }
    // A score with a tempo but no notes is refused too.
    EXPECT_THROW(db::ParseScore("tempo 120\n", "empty.score"), std::runtime_error);
}

TEST(Music, RenderingDoesNotDependOnWhatCameBefore) {
    // One renderer renders the chime, then a different tune, then the chime again; equal bytes
    // show that no state carries from one render to the next.
    db::MusicRenderer renderer(db::kDefaultSoundFont);
    auto chime = db::ParseScore("program 0 9\n0 0.5 0 C6 90\n", "chime");
    auto tune = db::ParseScore("tail 0.1\nprogram 0 56\n0 2 0 C4,G4 120\n", "tune");
    const auto first = db::MakeMusic(renderer, chime, 0.7);
    db::MakeMusic(renderer, tune, 0.7);
    EXPECT_EQ(db::MakeMusic(renderer, chime, 0.7), first);
    // Finds the sample farthest from the 128 midpoint; at level 0.7 it should sit about 0.7 × 127
    // ≈ 88.9 away, within 1.5.
    const auto peak = std::max_element(first.begin(), first.end(), [](int a, int b) {
        return std::abs(a - 128) < std::abs(b - 128);
    });
    EXPECT_NEAR(std::abs(*peak - 128), 0.7 * 127, 1.5);
}

TEST(Music, MissingSoundFontIsReported) {
    // Constructing a renderer from a sound font path that does not exist throws runtime_error.
    EXPECT_THROW(db::MusicRenderer("/nonexistent/font.sf2"), std::runtime_error);
}

TEST(Effects, EverySoundIsAudibleAndSoft) {
    for (const char* name :
         {"step-pat", "boing", "quarter-swish", "half-swish", "button-pop", "footprint-tap", "slide-whistle"}) {
        // At level 0.5 each effect must last between 500 and 11025 samples, peak 64 ± 1 from the
        // midpoint (0.5 × 128), start at silence so playback does not click, and come out the same
        // when made again.
        const auto samples = db::MakeEffect(name, 0.5);
        SCOPED_TRACE(name);
        ASSERT_GT(samples.size(), 500u);
        EXPECT_LT(samples.size(), 11025u);
        int peak = 0;
        for (uint8_t s : samples) peak = std::max(peak, std::abs(s - 128));
        EXPECT_NEAR(peak, 64, 1);
        EXPECT_NEAR(samples.front(), 128, 1);  // starts without a click
        EXPECT_EQ(db::MakeEffect(name, 0.5), samples);
    }
    // An effect name outside the known set throws.
    EXPECT_THROW(db::MakeEffect("kazoo", 0.5), std::runtime_error);
}

// ---- tables and string lists ------------------------------------------------------

TEST(Tables, BadLinesNameTheirFileAndLine) {
    test::TempDir dir;
    const auto file = std::filesystem::path(dir.File("speech.tsv"));
    std::ofstream(file) << "# module\tsound\tname\tspeaker\twords\n4\t25\t-\tB\tHello\n4\tx\t-\tB\tHi\n";
    try {
        db::ReadSpeech(file);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("speech.tsv:3"), std::string::npos) << e.what();
    }
    // A table file that does not exist also throws runtime_error.
    EXPECT_THROW(db::ReadSpeech(dir.File("missing.tsv")), std::runtime_error);
}

TEST(Tables, UnknownSpeakerStopsTheBuild) {
    test::TempDir dir;
    // All three tables are written so that the only thing that does not fit is the speaker Z,
    // which voices.tsv lacks; the error must quote it.
    std::ofstream(dir.File("voices.tsv")) << "B\ten-us+f4\t135\t72\t65\tyes\n";
    std::ofstream(dir.File("speech.tsv")) << "4\t25\t-\tZ\tHello\n";
    std::ofstream(dir.File("clues.tsv")) << "800\t1\tRedMarble\tRed marble\n";
    db::SoundBuildOptions options;
    options.contentDir = dir.Path();
    try {
        db::BuildSpeech(options);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"Z\""), std::string::npos) << e.what();
    }
}

TEST(Tables, WordsThatCannotBeACaptionStopTheBuild) {
    // A character outside the title's code page, and a line over the caption limit.
    for (const std::string& words : {std::string("Hello \xE4\xB8\xAD"), std::string(1100, 'a')}) {
        test::TempDir dir;
        std::ofstream(dir.File("voices.tsv")) << "B\ten-us+f4\t135\t72\t65\tyes\n";
        std::ofstream(dir.File("speech.tsv")) << "4\t25\t-\tB\t" << words << "\n";
        std::ofstream(dir.File("clues.tsv")) << "800\t1\tRedMarble\tRed marble\n";
        db::SoundBuildOptions options;
        options.contentDir = dir.Path();
        try {
            db::BuildSpeech(options);
            ADD_FAILURE() << words.size();
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("sound 25 cannot be a caption"), std::string::npos) << e.what();
        }
    }
}

TEST(Tables, MarbleNamesFollowTheColourOrder) {
    // Colour names in list order: string 1 of list 800 and speech 841 must say "red", string 2 and
    // speech 842 "orange".
    const std::vector<std::string> names = {"red", "orange"};
    std::vector<db::SpeechLine> speech = {{4, 841, "-", "B", "the Red marble!"}, {4, 842, "-", "B", "the orange marble!"}};
    std::vector<db::ClueString> clues = {{800, 1, "-", "Red marble"}, {800, 2, "-", "Orange marble"}, {801, 2, "-", "North 2"}};
    // An empty string means everything agrees. "Red marble" and "the Red marble!" pass against
    // "red", so the comparison ignores case; the 801 entry is not a colour and does not count.
    EXPECT_EQ(db::ColourNameMismatch(speech, clues, names), "");
    speech[1].words = "the blue marble!";
    // A speech line without its colour is reported by its sound number and the missing name.
    EXPECT_EQ(db::ColourNameMismatch(speech, clues, names), "speech 842 does not say \"orange\"");
    speech[1].words = "the orange marble!";
    clues[0].text = "Blue marble";
    // A list string without its colour is reported by its list number and string number.
    EXPECT_EQ(db::ColourNameMismatch(speech, clues, names), "'IST' 800 string 1 does not say \"red\"");
}

TEST(Tables, StringListsReadBackThroughTheEngine) {
    std::vector<db::ClueString> clues = {{801, 3, "-", "North 3 steps"}, {801, 1, "-", "North 1 step"}, {800, 1, "-", "Red marble"}};
    // StringsOfList takes only list 801 and orders by string number, whatever the input order.
    // Index 2 has no string and reads back empty through the engine's ListStringAt, as does index
    // 4, past the end.
    const auto item = db::EncodeStringList(db::StringsOfList(clues, 801));
    EXPECT_EQ(ListStringAt(item, 1), "North 1 step");
    EXPECT_EQ(ListStringAt(item, 2), "");
    EXPECT_EQ(ListStringAt(item, 3), "North 3 steps");
    EXPECT_EQ(ListStringAt(item, 4), "");
    clues.push_back({801, 1, "-", "again"});
    // A second entry for string 1 of list 801 makes StringsOfList throw.
    EXPECT_THROW(db::StringsOfList(clues, 801), std::runtime_error);
}

TEST(Tables, TheTitlesClueLinesCoverEveryGoalAndStep) {
    const auto clues = db::ReadClueStrings(kContent / "clues.tsv");
    const auto goals = db::StringsOfList(clues, 800);
    const auto steps = db::StringsOfList(clues, 801);
    // Goal strings 1 to 9 and 11 to 14 must be non-empty; string n sits at index n-1, and 10 is
    // not checked.
    for (int string : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14}) {
        ASSERT_GE(goals.size(), static_cast<size_t>(string));
        EXPECT_FALSE(goals[static_cast<size_t>(string - 1)].empty()) << string;
    }
    for (int sound = 802; sound <= 823; ++sound) {
        // Step sounds 802 to 823 sit at index sound-802, so sound 823 needs 22 entries and reads
        // index 21.
        ASSERT_GE(steps.size(), static_cast<size_t>(sound - 801));
        EXPECT_FALSE(steps[static_cast<size_t>(sound - 802)].empty()) << sound;
    }
}

}  // namespace
