// SPDX-License-Identifier: GPL-3.0-or-later
// The sounds of the built title data: every line, tune and effect is there in the
// encoding its kind asks for, character B's lines close at the rest pose, and the
// title, run headless, plays its entry jingle.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "resources/ResMgr.h"
#include "resources/TagCode.h"
#include "sound/SndDecoder.h"
#include "base/Cp1252.h"
#include "sprites/speech/Speech.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestSupport.h"
#include "text/CaptionItem.h"
#include "text/ListString.h"
#include "tools/databuilder/sound/SoundTables.h"

namespace db = databuilder;

namespace {

const std::string kDataDir = std::string(TITLE_DATA_DIR) + "/";
const std::filesystem::path kContent = CONTENT_DIR;

class BuiltModule {
public:
    explicit BuiltModule(int module) { EXPECT_TRUE(files_.Open(kDataDir + "MrblKnt" + std::to_string(module) + ".res")); }

    std::optional<std::vector<uint8_t>> Item(const std::string& tag, int number) {
        ResEntry* e = files_.Find(TagCode(tag), number);
        if (!e) return std::nullopt;
        std::vector<uint8_t> bytes(e->size);
        e->position = 0;
        if (!bytes.empty() && !files_.Read(bytes.data(), *e, e->size)) return std::nullopt;
        return bytes;
    }

    // The samples and encoding of a sound, through the player's decoder.
    std::optional<std::vector<uint8_t>> Sound(int number, SndEncoding* encoding) {
        auto item = Item("SND", number);
        if (!item) return std::nullopt;
        SpanSndReader reader(*item);
        auto blocks = DecodeSnd(reader, "/nonexistent-prefs/", encoding);
        if (!blocks) return std::nullopt;
        return Flatten(*blocks);
    }

private:
    CResMgr files_;
};

int Absolute(int module, int number) { return module * 1000 + number; }

double Rms(std::span<const uint8_t> samples) {
    double sum = 0;
    for (uint8_t s : samples) sum += (s - 128.0) * (s - 128.0);
    return std::sqrt(sum / static_cast<double>(std::max<size_t>(samples.size(), 1)));
}

TEST(TitleSounds, EverySpokenLineIsBlockCodedCaptionedAndCharacterBsCloseAtRest) {
    const auto voices = db::ReadVoices(kContent / "voices.tsv");
    BuiltModule module4(4);
    for (const db::SpeechLine& line : db::ReadSpeech(kContent / "speech.tsv")) {
        SCOPED_TRACE(line.number);
        SndEncoding encoding{};
        auto samples = module4.Sound(Absolute(line.module, line.number), &encoding);
        ASSERT_TRUE(samples);
        EXPECT_EQ(encoding, SndEncoding::BlockCoded);
        EXPECT_GT(Rms(*samples), 10.0) << "a spoken line is nearly silent";
        // The caption holds the very words the line was synthesised from.
        auto caption = module4.Item("CAP", Absolute(line.module, line.number));
        ASSERT_TRUE(caption);
        EXPECT_EQ(ParseCaptionItem(*caption), base::Utf8ToCp1252(line.words));
        auto cue = module4.Item("CUE", Absolute(line.module, line.number));
        ASSERT_EQ(cue.has_value(), voices.at(line.speaker).lipSync);
        if (!cue) continue;
        const auto cues = ParseCueItem(*cue);
        ASSERT_FALSE(cues.empty());
        const int lengthTicks = static_cast<int>(samples->size() * 60 / 11025);
        for (size_t i = 0; i < cues.size(); ++i) {
            EXPECT_LE(cues[i].ticks, lengthTicks);
            if (i > 0) {
                EXPECT_GE(cues[i].ticks, cues[i - 1].ticks);
            }
        }
        EXPECT_EQ(cues.back().sprite, 800);
    }
}

TEST(TitleSounds, MusicIsZlibCodedAndEffectsRaw) {
    BuiltModule module0(0), module4(4);
    for (const db::SoundSource& s : db::ReadSoundSources(kContent / "sounds.tsv")) {
        SCOPED_TRACE(s.number);
        SndEncoding encoding{};
        auto samples = (s.module == 0 ? module0 : module4).Sound(Absolute(s.module, s.number), &encoding);
        ASSERT_TRUE(samples);
        EXPECT_EQ(encoding, s.kind == db::SoundKind::Music ? SndEncoding::Zlib : SndEncoding::Raw);
        // Soft: the loudest sample as the table asks, never clipped.
        int peak = 0;
        for (uint8_t v : *samples) peak = std::max(peak, std::abs(v - 128));
        EXPECT_NEAR(peak, s.peak * 127, 1.5);
        EXPECT_GT(samples->size(), 11025u / 20);
    }
    // The volume preview lives in module 0, where the options dialog finds it.
    EXPECT_TRUE(module0.Item("SND", 575));
}

TEST(TitleSounds, NothingThatTheSoundsMakeIsMissing) {
    test::RunResult r = test::RunProgram(RESTOOL_PATH, {"check", kDataDir});
    ASSERT_TRUE(r.status == 0 || r.status == 1) << r.err;
    EXPECT_EQ(r.out.find("(sound:"), std::string::npos) << r.out;
}

// The build's own run and a second run give the same files, the help page and its
// pictures included.
TEST(TitleSounds, ASecondBuildWritesTheSameFiles) {
    test::TempDir dir;
    test::RunResult r = test::RunProgram(DATABUILDER_PATH, {CONTENT_DIR, dir.Path()});
    ASSERT_EQ(r.status, 0) << r.err;
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(test::ReadBytes(entry.path().string()), test::ReadBytes(kDataDir + name)) << name;
        ++compared;
    }
    EXPECT_GE(compared, 3);  // both module files and the help page at least
    EXPECT_TRUE(std::filesystem::exists(dir.File("Zozoziv4.html")));
}

TEST(TitleSounds, ClueListsHoldTheGoalAndStepLines) {
    BuiltModule module4(4);
    auto goals = module4.Item("IST", 4800);
    auto steps = module4.Item("IST", 4801);
    ASSERT_TRUE(goals && steps);
    EXPECT_EQ(ListStringAt(*goals, 1), "Red marble");
    EXPECT_EQ(ListStringAt(*goals, 14), "Go and find it!");
    EXPECT_EQ(ListStringAt(*steps, 2), "North 2 steps");
    EXPECT_EQ(ListStringAt(*steps, 21), ListStringAt(*steps, 30));
    EXPECT_EQ(ListStringAt(*steps, 22), ListStringAt(*steps, 31));
}

// The samples of an 8-bit WAV file (the "data" chunk).
std::vector<uint8_t> WavSamples(const std::vector<uint8_t>& wav) {
    for (size_t at = 12; at + 8 <= wav.size();) {
        const uint32_t size = wav[at + 4] | wav[at + 5] << 8 | wav[at + 6] << 16 | uint32_t{wav[at + 7]} << 24;
        if (std::equal(wav.begin() + static_cast<ptrdiff_t>(at), wav.begin() + static_cast<ptrdiff_t>(at) + 4, "data")) {
            const size_t end = std::min(wav.size(), at + 8 + size);
            return {wav.begin() + static_cast<ptrdiff_t>(at) + 8, wav.begin() + static_cast<ptrdiff_t>(end)};
        }
        at += 8 + size + (size & 1);
    }
    return {};
}

TEST(TitleSounds, TheHeadlessTitlePlaysItsEntryJingle) {
    test::TempDir dir;
    for (const char* name : {"MrblKnt0.res", "MrblKnt4.res", "QORNFNT1.FON"}) {
        std::filesystem::copy_file(kDataDir + name, dir.File(name));
    }
    std::ofstream(dir.File("run.script")) << "wait 5000\n";
    test::RunResult r = test::RunProgram(MARBLEKNOT_PATH, {"--headless", "--script", dir.File("run.script"), "--data",
                                                           dir.Path(), "--record-audio", dir.File("run.wav")});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto recording = WavSamples(test::ReadBytes(dir.File("run.wav")));

    SndEncoding encoding{};
    auto jingle = BuiltModule(4).Sound(4991, &encoding);
    ASSERT_TRUE(jingle);
    ASSERT_GT(recording.size(), jingle->size());
    // The jingle plays alone, so the recording holds its samples unchanged, at
    // least up to its last audible sample (the output may be reset while the
    // faint end of its ring-out still waits in the device's buffers).
    auto audibleEnd = std::find_if(jingle->rbegin(), jingle->rend(), [](uint8_t v) { return std::abs(v - 128) > 2; });
    const auto audible = std::span(jingle->data(), static_cast<size_t>(jingle->rend() - audibleEnd));
    ASSERT_GT(audible.size(), jingle->size() * 9 / 10);
    auto found = std::search(recording.begin(), recording.end(), audible.begin(), audible.end());
    ASSERT_NE(found, recording.end()) << "the entry jingle is not in the recording";
    EXPECT_GT(Rms(std::span(&*found, audible.size())), 8.0);
}

}  // namespace
