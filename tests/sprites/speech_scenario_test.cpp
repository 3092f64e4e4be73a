// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-program scenarios on the headless platform, driven by the scripted run,
// with a test module in place of the activity: a character that speaks two sounds
// with cue tables (the mouth on the screen and the recorded audio), and switch
// scanning over three targets with a space bar press and a game-controller button.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "shell/MarbleknotTitle.h"
#include "engine/ModuleHandlers.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/events/HeadlessEvents.h"
#include "platform/windows/HeadlessMessageBox.h"
#include "platform/audio/HeadlessWaveOut.h"
#include "platform/Platform.h"
#include "base/ByteOrder.h"
#include "resources/PrefsFormat.h"
#include "shell/ScriptRun.h"
#include "shell/VtfApp.h"
#include "calls/VtrCalls.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TitleData.h"
#include "platform/clock/HeadlessClock.h"
#include "platform/files/HeadlessFileSystem.h"

namespace {

constexpr Rgb kMouthOpen{250, 40, 40};      // index 40
constexpr Rgb kMouthHalf{40, 250, 40};      // index 41
constexpr Rgb kMouthShut{40, 40, 250};      // index 42
constexpr Rgb kHighlight{255, 0, 255};      // index 200, sprite 1 of module 0
constexpr Point kCharacter{300, 200};       // scene point = screen point (origin 0, 0)
constexpr uint8_t kFirstSample = 200;
constexpr uint8_t kSecondSample = 60;
constexpr size_t kFirstLength = 11025;  // 1 s
constexpr size_t kSecondLength = 8820;  // 0.8 s

std::vector<uint8_t> CueItem(const std::vector<std::pair<int32_t, int32_t>>& cues) {
    std::vector<uint8_t> out;
    le::AppendS16(out, static_cast<int16_t>(cues.size()));
    for (auto [ms, sprite] : cues) {
        le::AppendU32(out, static_cast<uint32_t>(ms));
        le::AppendU32(out, 0);
        le::AppendU32(out, static_cast<uint32_t>(sprite));
    }
    return out;
}

// Module 4 of the small title, with mouth sprites 10 to 12, sounds 101 and 102
// with their cue tables, and target sprites 20 to 22.
void WriteSpeakingTitle(const std::string& folder) {
    test::WriteSmallTitle(folder);
    std::vector<Rgb> scene(256, Rgb{0, 0, 0});
    scene[10] = test::SmallTitle::kSky;
    scene[11] = test::SmallTitle::kGrass;
    scene[20] = test::SmallTitle::kButton;
    scene[21] = test::SmallTitle::kButtonDown;
    scene[40] = kMouthOpen;
    scene[41] = kMouthHalf;
    scene[42] = kMouthShut;
    scene[200] = kHighlight;
    ResFileWriter m4;
    m4.Add("PAL", 4000, test::PaletteRecord(scene));
    m4.Add("PNT", 4001, test::PointRecord(640, 480));
    m4.Add("SPR", 4000, test::ZlibSprite(640, 480, test::SpritePixels(640, 480, [](int, int y) -> uint8_t {
                                            return y < 300 ? 10 : 11;
                                        })));
    for (int n = 100; n <= 103; ++n) m4.Add("SPR", 4000 + n, test::SolidSprite(30, 30, n % 2 ? 13 : 12));
    m4.Add("SPR", 4010, test::SolidSprite(20, 20, 40));
    m4.Add("SPR", 4011, test::SolidSprite(20, 20, 41));
    m4.Add("SPR", 4012, test::SolidSprite(20, 20, 42));
    for (int n = 20; n <= 22; ++n) m4.Add("SPR", 4000 + n, test::SolidSprite(40, 40, 41));
    m4.Add("SND", 4101, soundtest::ZlibItem(soundtest::Filled(kFirstLength, kFirstSample)));
    m4.Add("SND", 4102, soundtest::ZlibItem(soundtest::Filled(kSecondLength, kSecondSample)));
    m4.Add("CUE", 4101, CueItem({{0, 10}, {250, 11}, {500, 12}}));
    m4.Add("CUE", 4102, CueItem({{0, 11}, {200, 10}, {400, 12}}));
    test::AddActivityEssentials(m4);
    m4.WriteFile(folder + "MrblKnt4.res");
}

// What the test module saw, shared with its plain handler functions.
struct ModuleLog {
    platform::HeadlessDisplay* display = nullptr;
    CVtrAnim* character = nullptr;
    int16_t interrupted = -1;
    int channel = 0;
    struct Sample {
        uint32_t tick;
        Rgb mouth;
    };
    std::vector<Sample> mouths;  // the screen at the character, every tick of the speech
    std::vector<CVtrAnim*> targets;
    std::vector<CVtrAnim*> clicked;
    std::vector<uint32_t> keyTimes;  // clock at each KeyDown the module heard
    std::vector<uint32_t> modeChanges;
};
ModuleLog* logged = nullptr;

void SpeakingRun() {
    logged->character = VtrCreateAnim(kCharacter.x, kCharacter.y, 12);
    VtrRefresh(0);
    const int16_t sounds[] = {101, 102, 0};
    logged->interrupted = VtrSpeak(logged->character, 0, 1, &logged->channel, sounds);
}

void SpeakingTick() {
    if (logged->display) {
        logged->mouths.push_back({VtrTicks(), logged->display->Colour(kCharacter.x + 10, kCharacter.y + 10)});
    }
}

void ScanningEnter() {
    for (int i = 0; i < 3; ++i) {
        CVtrAnim* anim = VtrCreateAnim(static_cast<int16_t>(100 + 150 * i), 100, static_cast<int16_t>(20 + i));
        logged->targets.push_back(anim);
        VtrAddScanAnim(-1, anim, 0, 0, 1, 1);
    }
}

int16_t ScanningClicked(CVtrAnim* anim, int /*sprite*/) {
    logged->clicked.push_back(anim);
    return 1;
}

void ScanningModeChanged(uint32_t code) { logged->modeChanges.push_back(code); }

// Three scan targets made on entry, whose clicks and mode changes are logged.
ModuleHandlers ScanningHandlers() {
    ModuleHandlers handlers;
    handlers.Enter = ScanningEnter;
    handlers.SpriteClicked = ScanningClicked;
    handlers.ModeChanged = ScanningModeChanged;
    return handlers;
}

platform::HeadlessClock* scenarioClock = nullptr;
void ScanningKeyDown(uint32_t) { logged->keyTimes.push_back(scenarioClock->Peek()); }

class TestModuleTitle final : public CMarbleknotTitle {
public:
    TestModuleTitle(platform::Platform& platform, const ModuleHandlers& handlers)
        : CMarbleknotTitle(platform, "/LM"), handlers_(handlers) {}
    const ModuleHandlers* GetModuleHandlers(int module) override { return module == 4 ? &handlers_ : nullptr; }

private:
    ModuleHandlers handlers_;
};

class ActivityScenario : public ::testing::Test {
protected:
    void SetUp() override {
        WriteSpeakingTitle(dir.Path());
        headless = platform::MakeHeadlessPlatform();
        headless->messageBox->AnswerDefaults(nullptr);
        headless->files->SetProgramFolder(dir.Path());
        log.display = headless->display;
        logged = &log;
        scenarioClock = headless->clock;
    }
    void TearDown() override { logged = nullptr; }

    void WritePrefs(const GeneralPrefs& prefs) {
        auto general = EncodeGeneralPrefs(prefs);
        std::vector<uint8_t> bytes(general.begin(), general.end());
        bytes.resize(bytes.size() + 44, 0);
        test::WriteBytes(dir.File("Zozoziv.PRF"), bytes);
    }

    int Run(const ModuleHandlers& handlers, const std::string& script) {
        TestModuleTitle title(headless->platform, handlers);
        CVtfApp app(title, FrameOptions{});
        if (!app.InitInstance()) return -1;
        std::istringstream in(script);
        return RunScript(app, *headless, in, "scenario");
    }

    test::TempDir dir;
    std::unique_ptr<platform::HeadlessPlatform> headless;
    ModuleLog log;
};

// The colours the mouth showed, each change once, with the tick it first showed.
std::vector<ModuleLog::Sample> Changes(const std::vector<ModuleLog::Sample>& samples) {
    std::vector<ModuleLog::Sample> changes;
    for (const auto& s : samples) {
        if (changes.empty() || !(changes.back().mouth == s.mouth)) changes.push_back(s);
    }
    return changes;
}

// Runs of one sample value in the recording: (value, start, length), 128 left out.
struct SoundRun {
    uint8_t value;
    size_t start;
    size_t length;
};
std::vector<SoundRun> Runs(const std::vector<uint8_t>& recording) {
    std::vector<SoundRun> runs;
    for (size_t i = 0; i < recording.size(); ++i) {
        if (recording[i] == 128) continue;
        if (!runs.empty() && runs.back().value == recording[i] && runs.back().start + runs.back().length == i) {
            ++runs.back().length;
        } else {
            runs.push_back({recording[i], i, 1});
        }
    }
    return runs;
}

TEST_F(ActivityScenario, TheMouthFollowsTheCuesAndBothSoundsAreHeardInOrder) {
    ModuleHandlers handlers;
    handlers.Run = SpeakingRun;
    handlers.Tick = SpeakingTick;
    ASSERT_EQ(Run(handlers, "wait 3000\nshot " + dir.File("after.png") + "\n"), 0);
    EXPECT_EQ(log.interrupted, 0);
    EXPECT_GE(log.channel, 1);

    // The mouth during the speech: open, half (250 ms), shut (500 ms) for 101; then
    // half, open (200 ms), shut (400 ms) for 102.
    auto changes = Changes(log.mouths);
    std::vector<Rgb> colours;
    for (const auto& c : changes) colours.push_back(c.mouth);
    ASSERT_EQ(colours, (std::vector<Rgb>{kMouthOpen, kMouthHalf, kMouthShut, kMouthHalf, kMouthOpen, kMouthShut}));
    auto ticksBetween = [&](size_t a, size_t b) { return static_cast<int>(changes[b].tick - changes[a].tick); };
    // A cue shows at the first frame at or after its moment (15 and 30 ticks; 12 and 24).
    EXPECT_NEAR(ticksBetween(0, 1), 15, 2);
    EXPECT_NEAR(ticksBetween(0, 2), 30, 2);
    EXPECT_NEAR(ticksBetween(3, 4), 12, 2);
    EXPECT_NEAR(ticksBetween(3, 5), 24, 2);
    // The second sound starts once the first has been handed to the output.
    EXPECT_GE(ticksBetween(0, 3), 31);
    // The rest pose stays when the speech is over.
    EXPECT_EQ(headless->display->Colour(kCharacter.x + 10, kCharacter.y + 10), kMouthShut);

    // The recording (what --record-audio saves) holds 101 and then 102, whole.
    const std::string wav = dir.File("speech.wav");
    ASSERT_TRUE(headless->waveOut->WriteRecording(wav));
    auto runs = Runs(headless->waveOut->Recording());
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].value, kFirstSample);
    EXPECT_EQ(runs[0].length, kFirstLength);
    EXPECT_EQ(runs[1].value, kSecondSample);
    EXPECT_EQ(runs[1].length, kSecondLength);
    EXPECT_LT(runs[0].start + runs[0].length, runs[1].start);
    EXPECT_GT(test::ReadBytes(wav).size(), kFirstLength + kSecondLength);
}

// Which of the three targets carries the highlight in the view, -1 for none.
int HighlightedTarget(const platform::HeadlessDisplay& display) {
    for (int i = 0; i < 3; ++i) {
        // The highlight (8 x 8) sits at the centre of the 40 x 40 target sprite.
        if (display.Colour(100 + 150 * i + 20 + 4, 100 + 20 + 4) == kHighlight) return i;
    }
    return -1;
}

TEST_F(ActivityScenario, TheHighlightMovesOverThreeTargetsAndTheSpaceBarActivatesIt) {
    GeneralPrefs prefs;
    prefs.switchInput = 1;
    prefs.scanRate = 3;  // 450 ms
    prefs.autoProgression = 1;
    WritePrefs(prefs);
    ModuleHandlers handlers = ScanningHandlers();
    handlers.KeyDown = ScanningKeyDown;

    // Watch the view every 50 ms through the script's own waits.
    struct Seen {
        uint32_t ms;
        int target;
        bool pointerVisible;
    };
    std::vector<Seen> seen;
    std::string script;
    for (int i = 0; i < 160; ++i) script += "wait 50\n";
    // The test's own clock watcher: a tick handler records the view.
    static std::vector<Seen>* watch = nullptr;
    static platform::HeadlessPlatform* platformSeen = nullptr;
    watch = &seen;
    platformSeen = headless.get();
    handlers.Tick = [] {
        watch->push_back({platformSeen->clock->Peek(), HighlightedTarget(*platformSeen->display),
                          platformSeen->cursor->Visible()});
    };
    script += "key space\nwait 200\nkey button\nwait 200\n";
    ASSERT_EQ(Run(handlers, script), 0);

    // The order and pace of the highlight before the presses.
    std::vector<Seen> changes;
    for (const Seen& s : seen) {
        if (changes.empty() || changes.back().target != s.target) changes.push_back(s);
    }
    std::vector<int> order;
    for (const Seen& c : changes) order.push_back(c.target);
    ASSERT_GE(order.size(), 6u) << ::testing::PrintToString(order);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 6), (std::vector<int>{-1, 0, 1, 2, 0, 1}))
        << ::testing::PrintToString(order);
    for (size_t i = 2; i + 1 < changes.size() && i < 6; ++i) {
        const uint32_t shown = changes[i].ms - changes[i - 1].ms;
        // One scan interval, rounded up to the 55 ms frame step.
        EXPECT_GE(shown, 450u) << "change " << i;
        EXPECT_LE(shown, 450u + 2 * 55u) << "change " << i;
    }

    // The space bar activated the target highlighted at that moment, and the scan
    // started again at the first target; the controller button then did the same.
    ASSERT_EQ(log.clicked.size(), 2u);
    ASSERT_EQ(log.keyTimes.size(), 2u);
    int atPress = -1;  // the view as last watched before the space bar
    for (const Seen& s : seen) {
        if (s.ms < log.keyTimes[0]) atPress = s.target;
    }
    ASSERT_GE(atPress, 0);
    EXPECT_EQ(log.clicked[0], log.targets[static_cast<size_t>(atPress)]);
    EXPECT_EQ(log.clicked[1], log.targets[0]);
    // The pointer was hidden while scanning was on, and comes back at the end.
    for (const Seen& s : seen) EXPECT_FALSE(s.pointerVisible) << s.ms;
    EXPECT_TRUE(headless->cursor->Visible());
}

TEST_F(ActivityScenario, CtrlAltSTurnsScanningOnAndOffAndTellsTheModule) {
    GeneralPrefs prefs;
    prefs.switchInput = 1;
    WritePrefs(prefs);
    ModuleHandlers handlers = ScanningHandlers();
    ASSERT_EQ(Run(handlers, "wait 1500\nkey s ctrl alt\nwait 100\nkey space\nwait 100\nkey s ctrl shift\nwait 100\n"), 0);
    EXPECT_EQ(log.modeChanges, (std::vector<uint32_t>{1, 3, 2}));
    // While off, the space bar was no switch press.
    EXPECT_TRUE(log.clicked.empty());
}

}  // namespace

namespace {

TEST(RecordAudio, TheHeadlessRunSavesWhatWasPlayedAsWav) {
    test::TempDir dir;
    WriteSpeakingTitle(dir.Path());
    std::ofstream(dir.File("run.script")) << "wait 1500\n";
    auto result = test::RunProgram(MARBLEKNOT_PATH, {"--headless", "--script", dir.File("run.script"), "--data",
                                                     dir.Path(), "--record-audio", dir.File("out.wav")});
    ASSERT_EQ(result.status, 0) << result.err;
    auto wav = test::ReadBytes(dir.File("out.wav"));
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE");
    auto refused = test::RunProgram(MARBLEKNOT_PATH, {"--headless", "--script", dir.File("run.script"), "--data",
                                                      dir.Path(), "--record-audio", dir.File("no/such/dir.wav")});
    EXPECT_EQ(refused.status, 2);
}

}  // namespace
