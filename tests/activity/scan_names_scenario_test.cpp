// SPDX-License-Identifier: GPL-3.0-or-later
// Auditory scanning played by the whole program on the default data, in scripted
// headless runs with single-switch scanning and "Speak each choice" on (both from
// the stored preference file) at the shortest scan rate: every highlighted target's
// name is in the recording, whole and in scan order, the highlight does not move on
// before a name has ended, and a switch press during a name takes that target.
//
// The trace's "scan-name" events say when each name started and for which target;
// the names' own samples, decoded from the data, give their lengths and are looked
// for in the recording (a name is never mixed with another sound: it waits for
// silence, so its samples appear in the recording as they are in the data).

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "activity/ScanNames.h"
#include "base/ByteOrder.h"
#include "resources/PrefsFormat.h"
#include "tests/activity/ActivityFixture.h"
#include "tests/activity/ScenarioSupport.h"

namespace {

using acttest::Field;
using namespace scenario;
using namespace scan_names;

constexpr uint32_t kScanSeed = 5;
// Scan-rate value 1: 150 ms a target, the shortest interval the options give.
constexpr int16_t kShortestRate = 1;
constexpr uint32_t kShortestInterval = 150;

// Where the whole of a sound occurs in the recording at or after a sample, if it does.
std::optional<size_t> FindWhole(const std::vector<uint8_t>& recording, const std::vector<uint8_t>& sound,
                                size_t from) {
    if (sound.empty() || from >= recording.size()) return std::nullopt;
    auto at = std::search(recording.begin() + static_cast<std::ptrdiff_t>(from), recording.end(), sound.begin(),
                          sound.end());
    if (at == recording.end()) return std::nullopt;
    return static_cast<size_t>(at - recording.begin());
}

class ScanNamesScenario : public ::testing::Test {
protected:
    void SetUp() override {
        if (!DefaultDataBuilt()) GTEST_SKIP() << "the default data is not built next to the program";
        PrepareData(dir.Path());
        // Scanning at the shortest rate, speak each choice on, captions off.
        GeneralPrefs prefs;
        prefs.switchInput = 1;
        prefs.scanRate = kShortestRate;
        TitlePrefs title;
        title.SetSpeakEachChoice(true);
        const auto general = EncodeGeneralPrefs(prefs);
        std::vector<uint8_t> bytes(kGeneralPrefsSize + TitlePrefs::kSize);
        std::copy(general.begin(), general.end(), bytes.begin());
        std::copy(title.bytes.begin(), title.bytes.end(), bytes.begin() + kGeneralPrefsSize);
        test::WriteBytes(dir.File("Zozoziv.PRF"), bytes);
    }
    std::string D() const { return dir.Path(); }

    // A name's samples as the data holds them, and its length in milliseconds at the
    // recording's rate.
    std::vector<uint8_t> Name(int sound) { return SoundSamples(D(), 4000 + sound); }
    uint32_t LengthMs(int sound, uint32_t rate) {
        return static_cast<uint32_t>(Name(sound).size() * 1000 / std::max<uint32_t>(rate, 1));
    }
    static uint32_t RecordingRate(const std::string& wav) {
        auto bytes = test::ReadBytes(wav);
        return bytes.size() >= 44 ? le::U32(bytes, 24) : 0;
    }
    static std::vector<int> Sounds(const std::vector<std::string>& events) {
        std::vector<int> out;
        for (const auto& line : events) out.push_back(Number(line, "sound"));
        return out;
    }

    // Checks that the names of a stretch of scan-name events are whole in the
    // recording, in the order of the events, and that each started no sooner than
    // the one before had ended (the highlight stayed for the whole name). The last
    // name may be cut by the end of the run and is left out.
    void ExpectWholeAndInOrder(const std::string& wav, const std::vector<std::string>& names) {
        const auto recording = Recording(wav);
        const uint32_t rate = RecordingRate(wav);
        ASSERT_GT(rate, 0u);
        size_t from = 0;
        for (size_t k = 0; k + 1 < names.size(); ++k) {
            const int sound = Number(names[k], "sound");
            const auto samples = Name(sound);
            ASSERT_GT(samples.size(), rate / 4) << "name " << sound << " is not in the data";
            const auto at = FindWhole(recording, samples, from);
            ASSERT_TRUE(at) << "name " << k << " (sound " << sound << ") is not whole in the recording after sample "
                            << from;
            from = *at + samples.size();
            EXPECT_GE(Time(names[k + 1]) - Time(names[k]), LengthMs(sound, rate))
                << "the highlight left target " << Number(names[k], "target") << " before its name ended";
        }
    }

    test::TempDir dir;
};

TEST_F(ScanNamesScenario, FreeWalkSaysEachTargetsNameWholeInScanOrder) {
    ProgramRun run = RunScript(D(), "free", "wait 40000\n", kScanSeed);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    const auto names = run.Events("scan-name");
    // Free walk: hot spot 1, turn left, forward, turn right, west, north, south,
    // east, the exit button; then the scan wraps to hot spot 1.
    const std::vector<int> round{kToGuidedWalk, ButtonName(5), ButtonName(4), ButtonName(6), ButtonName(3),
                                 ButtonName(0),  ButtonName(2), ButtonName(1), kExit};
    ASSERT_GE(names.size(), round.size() + 1);
    std::vector<int> sounds = Sounds(names);
    EXPECT_EQ(std::vector<int>(sounds.begin(), sounds.begin() + static_cast<std::ptrdiff_t>(round.size())), round);
    EXPECT_EQ(sounds[round.size()], kToGuidedWalk) << "the scan did not wrap";
    for (size_t k = 0; k < round.size(); ++k) EXPECT_EQ(Number(names[k], "target"), static_cast<int>(k) + 1) << k;
    ExpectWholeAndInOrder(D() + "free.wav", names);
    // Each name is far longer than the interval: without the hold the highlight
    // would have moved on several times within one name.
    const uint32_t rate = RecordingRate(D() + "free.wav");
    for (int sound : round) EXPECT_GT(LengthMs(sound, rate), 2 * kShortestInterval) << sound;
}

TEST_F(ScanNamesScenario, APressDuringANameTakesThatTargetAndGuidedWalkNamesItsOwn) {
    // A first run tells when hot spot 1's name starts; the second presses the
    // switch halfway through it.
    ProgramRun probe = RunScript(D(), "probe", "wait 20000\n", kScanSeed);
    ASSERT_EQ(probe.result.status, 0) << probe.result.err;
    const auto probeNames = probe.Events("scan-name");
    ASSERT_FALSE(probeNames.empty());
    ASSERT_EQ(Number(probeNames[0], "sound"), kToGuidedWalk);
    const uint32_t rate = RecordingRate(D() + "probe.wav");
    const uint32_t start = Time(probeNames[0]);
    const uint32_t length = LengthMs(kToGuidedWalk, rate);
    const uint32_t press = start + length / 2;

    ProgramRun run = RunScript(D(), "press", "wait " + std::to_string(press) + "\nkey space\nwait 60000\n", kScanSeed);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    // The same start as the probe's, then the switch to guided walk at once.
    const auto names = run.Events("scan-name");
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(Time(names[0]), start);
    const auto modes = run.Events("mode");
    ASSERT_EQ(modes.size(), 2u) << "the press did not take hot spot 1";
    EXPECT_EQ(Field(modes[1], "walk"), "guided");
    EXPECT_GE(Time(modes[1]), press);
    // The switch traces its mode after its chime and a 30-tick pause (500 ms).
    EXPECT_LE(Time(modes[1]), press + 500 + 100) << "the switch did not start at once";
    // The name was cut: its whole never reaches the recording.
    const auto recording = Recording(D() + "press.wav");
    const auto name = Name(kToGuidedWalk);
    EXPECT_FALSE(FindWhole(recording, name, 0));
    const std::vector<uint8_t> firstThird(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(name.size() / 3));
    EXPECT_TRUE(Contains(recording, firstThird)) << "the name's first part was not heard";

    // Guided walk: hot spot 1 (back to free walk), hot spot 2, the puzzle's enabled
    // direction buttons, character B, the exit button, set B's button.
    std::vector<std::string> guided;
    for (const auto& line : names) {
        if (Time(line) > Time(modes[1])) guided.push_back(line);
    }
    ASSERT_GE(guided.size(), 6u);
    const std::vector<int> sounds = Sounds(guided);
    EXPECT_EQ(sounds[0], kToFreeWalk);
    EXPECT_EQ(sounds[1], kShowTheWay);
    size_t k = 2;
    while (k < sounds.size() && sounds[k] >= ButtonName(0) && sounds[k] <= ButtonName(6)) ++k;
    EXPECT_GE(k - 2, 3u) << "the layout's buttons were not named";
    ASSERT_GE(sounds.size(), k + 3);
    EXPECT_EQ(sounds[k], kCharacterB);
    EXPECT_EQ(sounds[k + 1], kExit);
    EXPECT_EQ(sounds[k + 2], kSetB);
    for (size_t i = 0; i < k + 3; ++i) EXPECT_EQ(Number(guided[i], "target"), static_cast<int>(i) + 1) << i;
    ExpectWholeAndInOrder(D() + "press.wav", guided);
}

}  // namespace
