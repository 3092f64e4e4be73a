// SPDX-License-Identifier: GPL-3.0-or-later
// The adult options in the whole program, driven by scripted headless runs over the
// default title data: Ctrl+Shift+A during free walk, single-switch input turned on
// and its scan rate set in "Options...", OK; the module comes back scanning at that
// rate (a space press in the middle of a late target's turn takes that target, as
// the trace shows), and the preference file keeps the values after the program ends.
// Once with the mouse, once with the keyboard alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "activity/PanelButton.h"
#include "engine/Preferences.h"
#include "platform/files/Files.h"
#include "platform/audio/WaveOut.h"
#include "resources/ResMgr.h"
#include "resources/TagCode.h"
#include "sound/SndDecoder.h"
#include "sound/SoundManager.h"
#include "dialog/ModalDialog.h"
#include "shell/options/OptionsDialog.h"
#include "shell/options/OptionsTemplates.h"
#include "tests/support/RunProgram.h"
#include "tests/support/RunningTitle.h"
#include "platform/files/HeadlessFileSystem.h"

namespace {

namespace fs = std::filesystem;
using namespace options_id;

// The default data, copied: the run keeps its preferences beside it.
void CopyTitleData(const std::string& folder) {
    const fs::path built(TITLE_DATA_DIR);
    for (const char* name : {"MrblKnt0.res", "MrblKnt4.res", "QORNFNT1.FON", "Zozoziv4.html"})
        fs::copy_file(built / name, fs::path(folder) / name);
}

struct ProgramRun {
    test::RunResult result;
    std::vector<std::string> trace;
    // Trace lines of an event ("move", ...).
    std::vector<std::string> Events(const std::string& event) const {
        std::vector<std::string> out;
        for (const std::string& line : trace)
            if (line.find("\"event\":\"" + event + "\"") != std::string::npos) out.push_back(line);
        return out;
    }
};

// Where the controls of the options dialogs lie on the screen: the dialogs laid out
// as the program lays them out, with the same fonts.
class DialogGeometry {
public:
    explicit DialogGeometry(const std::string& folder) {
        headless->files->SetProgramFolder(folder);
        title = std::make_unique<test::FolderTitle>(headless->platform, folder);
        title->EngineInit();
    }
    ~DialogGeometry() { title.reset(); }
    Point Centre(const DialogTemplate& dialog, int id) {
        ModalDialog laidOut(dialog, EngineDialogServices(*title));
        const Rect r = laidOut.ScreenRectOf(id);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // A point on the track of a slider, `fraction` of the way along.
    Point OnTrack(const DialogTemplate& dialog, int id, double fraction) {
        ModalDialog laidOut(dialog, EngineDialogServices(*title));
        const Rect r = laidOut.ScreenRectOf(id);
        return {r.left + static_cast<int>(r.Width() * fraction), (r.top + r.bottom) / 2};
    }

private:
    std::unique_ptr<platform::HeadlessPlatform> headless = platform::MakeHeadlessPlatform();
    std::unique_ptr<test::FolderTitle> title;
};

std::string Click(Point p) { return "click " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n"; }

class OptionsScenario : public ::testing::Test {
protected:
    void SetUp() override { CopyTitleData(dir.Path()); }

    ProgramRun RunScript(const std::string& name, const std::string& script) {
        const std::string d = dir.Path();
        std::ofstream(d + name + ".script") << script;
        ProgramRun run;
        run.result = test::RunProgram(MARBLEKNOT_PATH, {"--headless", "--script", d + name + ".script", "--data", d,
                                                        "--trace", d + name + ".jsonl", "--seed", "7"});
        std::ifstream in(d + name + ".jsonl");
        for (std::string line; std::getline(in, line);) run.trace.push_back(line);
        return run;
    }
    // After the dialog: scanning off and on again starts the scan at its first target
    // (hot spot 1, held 3 s longer than the others while the interval is under 2 s),
    // then turn left, forward, turn right, west, north, south, east. The press comes
    // in the middle of the turn of target 5, north, at 1200 ms a target; at 1050 or
    // 1350 ms it would land on south or west, at the stored 600 ms further on.
    static std::string PressNorthByScanning() {
        return "wait 3000\nkey s ctrl alt\nkey s ctrl alt\nwait " + std::to_string(3000 + 1200 * 5 + 600) +
               "\nkey space\nwait 1500\n";
    }
    GeneralPrefs StoredPrefs() {
        auto bytes = platform::ReadWholeFile(dir.File("Zozoziv.PRF"));
        EXPECT_TRUE(bytes && bytes->size() >= kGeneralPrefsSize);
        if (!bytes || bytes->size() < kGeneralPrefsSize) return {};
        return DecodeGeneralPrefs(*bytes);
    }
    void ExpectScanningNorthAt1200(const ProgramRun& run) {
        ASSERT_EQ(run.result.status, 0) << run.result.err;
        EXPECT_TRUE(fs::exists(dir.File("dialog.png")));
        EXPECT_TRUE(fs::exists(dir.File("sub.png")));
        // The press took the north button: a step, or one refused by a wall.
        auto presses = run.Events("move");
        for (const std::string& refused : run.Events("refused")) presses.push_back(refused);
        ASSERT_EQ(presses.size(), 1u) << run.result.err;
        EXPECT_NE(presses[0].find("\"button\":" + std::to_string(DirectionButton::kNorth) + ","), std::string::npos)
            << presses[0];
        const GeneralPrefs prefs = StoredPrefs();
        EXPECT_EQ(prefs.switchInput, 1);
        EXPECT_EQ(prefs.scanRate, 8);
        EXPECT_EQ(prefs.playIntro, 1);
    }
    test::TempDir dir;
};

TEST_F(OptionsScenario, SwitchInputAndScanRateWithTheMouse) {
    DialogGeometry at(dir.Path());
    const DialogTemplate main = AdultOptionsTemplate();
    const DialogTemplate sub = SwitchOptionsTemplate();
    std::ostringstream s;
    s << "wait 3000\nkey a ctrl shift\nwait 500\nshot " << dir.File("dialog.png") << "\n"
      << Click(at.Centre(main, kSwitchOn)) << Click(at.Centre(main, kSwitchOptions)) << "shot " << dir.File("sub.png")
      << "\n";
    // From the stored 4 to 8: four clicks on the track right of the thumb.
    for (int i = 0; i < 4; ++i) s << Click(at.OnTrack(sub, kScanRateSlider, 0.97));
    s << "shot " << dir.File("sub-8.png") << "\n"
      << Click(at.Centre(sub, kOk)) << Click(at.Centre(main, kOk)) << PressNorthByScanning();
    ExpectScanningNorthAt1200(RunScript("mouse", s.str()));
}

TEST_F(OptionsScenario, TheSameWithTheKeyboardAlone) {
    std::ostringstream s;
    s << "wait 3000\nkey a ctrl shift\nwait 500\nshot " << dir.File("dialog.png") << "\n";
    // The focus starts on OK; Tab goes Cancel, Help, Exit, the volume group, (the
    // volume slider is off), the printing group, the exit group, the switch group.
    for (int i = 0; i < 7; ++i) s << "key tab\n";
    s << "key up\nkey tab\nkey return\nshot " << dir.File("sub.png") << "\n";
    // OK, Cancel, the slider; four steps right; Return is the default OK.
    s << "key tab\nkey tab\n";
    for (int i = 0; i < 4; ++i) s << "key right\n";
    s << "key return\n";
    // Back on "Options...": Tab goes on to the captions group, where Return is the
    // default OK.
    s << "key tab\nkey return\n" << PressNorthByScanning();
    ExpectScanningNorthAt1200(RunScript("keys", s.str()));
}

TEST_F(OptionsScenario, CaptionsAndSpeakEachChoiceWithTheKeyboardAlone) {
    std::ostringstream s;
    s << "wait 3000\nkey a ctrl shift\nwait 500\n";
    // Single switch "On", then "Options...".
    for (int i = 0; i < 7; ++i) s << "key tab\n";
    s << "key up\nkey tab\nkey return\n";
    // OK, Cancel, the slider, the progression group, "Speak each choice": "On".
    for (int i = 0; i < 4; ++i) s << "key tab\n";
    s << "key up\nshot " << dir.File("sub.png") << "\nkey return\n";
    // Back on "Options...": the captions group, "On"; OK.
    s << "key tab\nkey up\nshot " << dir.File("dialog.png") << "\nkey return\nwait 15000\n";
    ProgramRun run = RunScript("access", s.str());
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(fs::exists(dir.File("dialog.png")));
    EXPECT_TRUE(fs::exists(dir.File("sub.png")));
    auto bytes = platform::ReadWholeFile(dir.File("Zozoziv.PRF"));
    ASSERT_TRUE(bytes && bytes->size() == kGeneralPrefsSize + TitlePrefs::kSize);
    TitlePrefs stored;
    std::copy(bytes->begin() + kGeneralPrefsSize, bytes->end(), stored.bytes.begin());
    EXPECT_TRUE(stored.Captions());
    EXPECT_TRUE(stored.SpeakEachChoice());
    EXPECT_EQ(StoredPrefs().switchInput, 1);
    // Back in the module the scanner names its targets (hot spot 1 first).
    const auto names = run.Events("scan-name");
    ASSERT_FALSE(names.empty());
    EXPECT_NE(names[0].find("\"target\":1,"), std::string::npos) << names[0];
}

// The language with the keyboard alone: the language group is the last tab stop, one
// Shift+Tab from OK, where the dialog starts; the arrows go down from "Automatic"
// to "Deutsch"; Return is OK.
// The preference file keeps its code in the title block's bytes 20..27.
TEST_F(OptionsScenario, TheLanguageIsChosenWithTheKeyboardAloneAndStored) {
    std::ostringstream s;
    s << "wait 3000\nkey a ctrl shift\nwait 500\n";
    s << "key tab shift\nkey down\nkey down\nkey down\nshot " << dir.File("dialog.png") << "\nkey return\nwait 2000\n";
    ProgramRun run = RunScript("language", s.str());
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(fs::exists(dir.File("dialog.png")));
    auto bytes = platform::ReadWholeFile(dir.File("Zozoziv.PRF"));
    ASSERT_TRUE(bytes && bytes->size() == kGeneralPrefsSize + TitlePrefs::kSize);
    const std::string code(bytes->begin() + kGeneralPrefsSize + 20, bytes->begin() + kGeneralPrefsSize + 28);
    EXPECT_EQ(code, std::string("de\0\0\0\0\0\0", 8));
}

TEST_F(OptionsScenario, CancelKeepsTheStoredSettings) {
    std::ostringstream s;
    s << "wait 3000\nkey a ctrl shift\nwait 500\n";
    for (int i = 0; i < 7; ++i) s << "key tab\n";
    s << "key up\nkey escape\nwait 2000\n";
    ProgramRun run = RunScript("cancel", s.str());
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    // The program's end saves the preferences as they were.
    EXPECT_EQ(StoredPrefs().switchInput, 0);
    EXPECT_EQ(StoredPrefs().scanRate, 4);
}

// The samples of sound `number` of a module file of the data.
std::vector<uint8_t> SoundSamples(const std::string& file, int number) {
    CResMgr resources;
    if (!resources.Open(file)) return {};
    ResEntry* entry = resources.Find(TagCode("SND"), number);
    if (!entry) return {};
    std::vector<uint8_t> bytes(entry->size);
    entry->position = 0;
    if (!resources.Read(bytes.data(), *entry, entry->size)) return {};
    SpanSndReader reader(bytes);
    auto blocks = DecodeSnd(reader, "");
    return blocks ? Flatten(*blocks) : std::vector<uint8_t>{};
}

// Whether a stretch from the middle of the sound, at a device volume, was played.
bool Played(const std::vector<uint8_t>& recording, std::vector<uint8_t> sound, uint32_t volume) {
    if (sound.size() < 64) return false;
    for (uint8_t& sample : sound) sample = platform::ApplyGain(sample, volume);
    const size_t length = std::min<size_t>(sound.size() / 2, 2000);
    auto first = sound.begin() + static_cast<std::ptrdiff_t>(sound.size() / 4);
    return std::search(recording.begin(), recording.end(), first, first + static_cast<std::ptrdiff_t>(length)) !=
           recording.end();
}

TEST_F(OptionsScenario, CancelAfterMovingTheVolumeSlider) {
    std::ostringstream s;
    // Tab to the volume group, Down to the custom volume (the slider wakes), Tab to the
    // slider, Right: position 1 of 7, the chime at 14 %. Then Cancel.
    s << "wait 3000\nkey a ctrl shift\nwait 500\n";
    for (int i = 0; i < 4; ++i) s << "key tab\n";
    s << "key down\nkey tab\nkey right\nwait 2000\nkey escape\nwait 6000\n";
    const std::string d = dir.Path();
    std::ofstream(d + "volume.script") << s.str();
    auto result = test::RunProgram(MARBLEKNOT_PATH, {"--headless", "--script", d + "volume.script", "--data", d,
                                                     "--record-audio", d + "volume.wav"});
    ASSERT_EQ(result.status, 0) << result.err;
    auto wav = test::ReadBytes(d + "volume.wav");
    ASSERT_GT(wav.size(), 44u);
    const std::vector<uint8_t> recording(wav.begin() + 44, wav.end());
    const auto chime = SoundSamples(d + "MrblKnt0.res", 575);
    ASSERT_FALSE(chime.empty());
    EXPECT_TRUE(Played(recording, chime, DeviceVolumeFromPercent(14)));
    EXPECT_FALSE(Played(recording, chime, platform::kFullVolume));
    // Nothing was saved. (The default data's module has no intro sound to hear the
    // stored volume come back by; the options tests check the device's volume then.)
    EXPECT_EQ(StoredPrefs().customVolume, 0);
    EXPECT_EQ(StoredPrefs().volume, 0);
}

// The window closed while the options are open (its close button, Alt+F4): the
// dialog ends as Cancel and the program ends there, the module not entered again
// (its welcome is not heard again), with its preferences saved.
TEST_F(OptionsScenario, ClosingTheWindowWhileTheOptionsAreOpenEndsTheProgramAtOnce) {
    ProgramRun open = RunScript("open", "wait 3000\nkey a ctrl shift\nwait 500\n");
    ASSERT_EQ(open.result.status, 0) << open.result.err;
    ASSERT_EQ(open.Events("leave").size(), 1u);
    const uint32_t closeAt = static_cast<uint32_t>(std::stoul(open.Events("leave")[0].substr(5))) + 400;
    fs::remove(dir.File("Zozoziv.PRF"));
    ProgramRun run = RunScript("close", "wait 3000\nkey a ctrl shift\nclose-at " + std::to_string(closeAt) +
                                             "\nwait 10000\nkey escape\nwait 3000\n");
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_EQ(run.Events("enter").size(), 1u) << "the module was entered again";
    ASSERT_FALSE(run.trace.empty());
    EXPECT_NE(run.trace.back().find("\"event\":\"leave\""), std::string::npos) << run.trace.back();
    EXPECT_EQ(run.Events("leave").size(), 1u);
    EXPECT_TRUE(fs::exists(dir.File("Zozoziv.PRF")));
}

TEST_F(OptionsScenario, ExitSavesAndEndsTheProgram) {
    std::ostringstream s;
    s << "wait 3000\nkey a ctrl shift\nwait 500\n";
    for (int i = 0; i < 7; ++i) s << "key tab\n";
    s << "key up\nkey x alt\nwait 3000\nshot " << dir.File("never.png") << "\n";
    ProgramRun run = RunScript("exit", s.str());
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_FALSE(fs::exists(dir.File("never.png")));
    EXPECT_EQ(StoredPrefs().switchInput, 1);
}

}  // namespace
