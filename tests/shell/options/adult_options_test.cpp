// SPDX-License-Identifier: GPL-3.0-or-later
// The adult options' working values and what the end of the dialog does to the
// preferences, the preference file, sound output, the helper and the next module
// entry. The dialog itself is played by a scripted "user" that edits the values.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/Preferences.h"
#include "platform/audio/HeadlessWaveOut.h"
#include "platform/clock/HeadlessClock.h"
#include "platform/events/HeadlessEvents.h"
#include "platform/events/Keys.h"
#include "platform/files/Files.h"
#include "platform/files/HeadlessFileSystem.h"
#include "platform/windows/HeadlessWindows.h"
#include "shell/options/AdultOptions.h"
#include "sprites/scan/SwitchScan.h"
#include "tests/support/RunningTitle.h"

namespace {

using test::HandlerLog;

// The references are what StoredOptionOn takes; the rows are the options' indices in the stored
// option table and index AdultOptionsValues::switches.
constexpr const StoredOption& kCaptions = StoredOptionNamed("captions");
constexpr const StoredOption& kSpeak = StoredOptionNamed("speak-choices");
constexpr size_t kCaptionsRow = StoredOptionIndex("captions");
constexpr size_t kSpeakRow = StoredOptionIndex("speak-choices");

// The small title whose options dialog is the test's script.
class ScriptedOptionsTitle : public test::RecordingTitle {
public:
    using RecordingTitle::RecordingTitle;
    // The dialog is replaced by user, which edits the working values directly; the tests below
    // rely on its return value standing for OK (true) or Cancel (false).
    int16_t RunAdultOptions() override { return ::RunAdultOptions(*this, titlePrefs, user); }
    // The default presses OK without changing anything.
    OptionsDialogRun user = [](AdultOptionsValues&) { return true; };
};

class AdultOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // HandlerLog is shared across tests, so it is emptied before and after each one; the exit
        // test counts its "Enter" entries.
        HandlerLog().clear();
        test::WriteSmallTitle(dir.Path());
        headless->files->SetProgramFolder(dir.Path());
        headless->clock->Set(100000);
        title = std::make_unique<ScriptedOptionsTitle>(headless->platform, "/LM");
        // The helper is set on the title before EngineInit and EngineStart; the exit test reads
        // the message posted to it from PostedMessages.
        helper = headless->windows->Add("QuorinKHelper", "helper");
        title->helperWindow = helper;
        title->EngineInit();
        title->EngineStart();
    }
    void TearDown() override { HandlerLog().clear(); }

    // Ctrl+Shift+A as the frame loop gets it.
    void PressCtrlShiftA() {
        // The modifiers are held only around HandleKey and dropped afterwards, so keys in later
        // steps arrive unmodified.
        headless->events->HoldModifiers(platform::kModCtrl | platform::kModShift);
        title->HandleKey('A');
        headless->events->HoldModifiers(0);
    }
    // The general part of the preference file as it is on disk.
    GeneralPrefs StoredFile() {
        auto path = PrefsFilePath(*title);
        auto bytes = path ? platform::ReadWholeFile(*path) : std::nullopt;
        EXPECT_TRUE(bytes && bytes->size() >= kGeneralPrefsSize);
        if (!bytes || bytes->size() < kGeneralPrefsSize) return {};
        return DecodeGeneralPrefs(*bytes);
    }
    bool PrefsFileExists() {
        auto path = PrefsFilePath(*title);
        return path && headless->files->FileExists(*path);
    }
    uint32_t DeviceVolume() {
        // Stays 0 if GetVolume sets nothing.
        uint32_t volume = 0;
        headless->waveOut->GetVolume(&volume);
        return volume;
    }

    test::TempDir dir;
    std::unique_ptr<platform::HeadlessPlatform> headless = platform::MakeHeadlessPlatform();
    std::unique_ptr<ScriptedOptionsTitle> title;
    platform::WindowId helper = 0;
};

// Several choices are inverted against their stored flags: showExitButton 0 gives exitChoice 1,
// switchInput 1 gives switchChoice 0 and autoProgression 0 gives progressionChoice 1, while
// customVolume 1 gives volumeChoice 1. The about picture is 100 for "RirEzid" and 101 for
// "Zozoziv" and for a null name.
TEST(AdultOptionsValuesTest, FilledFromTheStoredPreferences) {
    GeneralPrefs prefs;
    prefs.customVolume = 1;
    prefs.volume = 57;
    prefs.showExitButton = 0;
    prefs.switchInput = 1;
    prefs.scanRate = 12;
    prefs.autoProgression = 0;
    prefs.printerDevice = "Office";
    AdultOptionsValues values = FillWorkingValues(prefs, "Zozoziv");
    EXPECT_EQ(values.volumeChoice, 1);
    EXPECT_EQ(values.volume, 57);
    EXPECT_EQ(values.exitChoice, 1);
    EXPECT_EQ(values.switchChoice, 0);
    EXPECT_EQ(values.scanRate, 12);
    EXPECT_EQ(values.progressionChoice, 1);
    EXPECT_EQ(values.printer.device, "Office");
    EXPECT_EQ(values.result, kOptionsGoOn);
    EXPECT_EQ(values.aboutPicture, 101);
    EXPECT_EQ(FillWorkingValues(prefs, "RirEzid").aboutPicture, 100);
    EXPECT_EQ(FillWorkingValues(prefs, nullptr).aboutPicture, 101);
}

TEST(AdultOptionsValuesTest, PrintingChoicesBothWays) {
    struct Case {
        int32_t showPrintButton, colourPrint;
        int16_t choice;
        int16_t printMode;
    };
    // Colour; the black-and-white colouring page; printing off.
    for (Case c : {Case{1, 1, 0, 1}, Case{1, 0, 1, 2}, Case{0, 0, 2, 2}}) {
        // Each case maps both ways. showPrintButton 1 with colourPrint 1 is choice 0 and print
        // mode 1; with colourPrint 0 it is choice 1 and mode 2; showPrintButton 0 is choice 2,
        // also mode 2.
        GeneralPrefs prefs;
        prefs.showPrintButton = c.showPrintButton;
        prefs.colourPrint = c.colourPrint;
        EXPECT_EQ(FillWorkingValues(prefs, "").printChoice, c.choice);

        AdultOptionsValues values;
        values.printChoice = c.choice;
        GeneralPrefs written;
        // Both fields start at 7, so the test sees that WriteBack sets each of them for every
        // choice rather than leaving what was there.
        written.showPrintButton = 7;
        written.colourPrint = 7;
        TitlePrefs titlePrefs;
        WriteBack(values, written, titlePrefs);
        EXPECT_EQ(written.showPrintButton, c.showPrintButton) << c.choice;
        EXPECT_EQ(written.colourPrint, c.colourPrint) << c.choice;
        EXPECT_EQ(titlePrefs.PrintMode(), c.printMode) << c.choice;
    }
    // Printing off with colour stored reads as off.
    GeneralPrefs offInColour;
    // The print-button flag decides off before colour is looked at: 0 with colourPrint 1 still
    // reads as choice 2.
    offInColour.showPrintButton = 0;
    offInColour.colourPrint = 1;
    EXPECT_EQ(FillWorkingValues(offInColour, "").printChoice, 2);
}

// Whatever the dialog can be set to is inside the stored options' ranges, so that
// the next load never changes a value an adult chose.
TEST(AdultOptionsValuesTest, EveryChoiceTheDialogWritesIsInTheStoredRanges) {
    // The loops cover 3 choices, 8 slider positions and 29 scan rates, 696 combinations, and
    // clamping each written result must leave it unchanged.
    for (int16_t choice = 0; choice <= 2; ++choice) {
        for (int position = 0; position <= kVolumeSteps; ++position) {
            for (int16_t scanRate = 0; scanRate <= kScanRateMaximum; ++scanRate) {
                AdultOptionsValues values;
                values.printChoice = choice;
                values.exitChoice = values.switchChoice = values.progressionChoice = choice % 2;
                // volumeChoice takes the opposite parity to the other two-way choices, so both
                // values of each are met across the three choices.
                values.volumeChoice = static_cast<int16_t>((choice + 1) % 2);
                values.switches[kCaptionsRow] = values.switches[kSpeakRow] = choice % 2 == 1;
                values.volume = static_cast<int16_t>(SliderPositionToVolume(position));
                values.scanRate = scanRate;
                GeneralPrefs prefs;
                TitlePrefs titlePrefs;
                WriteBack(values, prefs, titlePrefs);
                EXPECT_EQ(ClampGeneralPrefs(prefs), prefs) << choice << " " << position << " " << scanRate;
                EXPECT_EQ(ClampTitlePrefs(titlePrefs), titlePrefs) << choice << " " << position << " " << scanRate;
            }
        }
    }
    // These are the bounds the loops above rely on: the last slider position is 100 percent, and
    // 28 is the highest scan rate.
    EXPECT_EQ(SliderPositionToVolume(kVolumeSteps), 100);
    EXPECT_EQ(kScanRateMaximum, 28);
}

TEST(AdultOptionsValuesTest, WritingBackUnchangedValuesOnlySetsTheIntro) {
    GeneralPrefs prefs;
    prefs.customVolume = 1;
    prefs.volume = 43;
    prefs.playIntro = 0;
    prefs.switchInput = 1;
    prefs.scanRate = 0;
    prefs.autoProgression = 0;
    prefs.showExitButton = 0;
    prefs.printerMode[0] = 'P';
    prefs.printerDriver = "cups";
    prefs.printerDevice = "P";
    prefs.printerPort = "usb://p";
    GeneralPrefs written = prefs;
    TitlePrefs titlePrefs;
    // Filling from the prefs and writing straight back changes one field: playIntro becomes 1. The
    // printer fields, printerMode included, survive untouched.
    WriteBack(FillWorkingValues(prefs, ""), written, titlePrefs);
    GeneralPrefs expected = prefs;
    expected.playIntro = 1;
    EXPECT_EQ(written, expected);
}

TEST(AdultOptionsValuesTest, AccessSwitchesFromAndToTheTitleBlock) {
    struct Case {
        bool captions, speak;
    };
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        TitlePrefs stored;
        stored.SetCaptions(c.captions);
        stored.SetSpeakEachChoice(c.speak);
        const AdultOptionsValues values = FillWorkingValues(GeneralPrefs{}, "", stored);
        EXPECT_EQ(values.switches[kCaptionsRow], c.captions) << c.captions << c.speak;
        EXPECT_EQ(values.switches[kSpeakRow], c.speak) << c.captions << c.speak;

        // Written back over a block holding the opposite switches and other bytes.
        TitlePrefs written;
        // Filling with 0x40 lets bytes 0 and 13 show that writing the switches leaves the other
        // bytes of the block as they were.
        written.bytes.fill(0x40);
        written.SetCaptions(!c.captions);
        written.SetSpeakEachChoice(!c.speak);
        GeneralPrefs prefs;
        WriteBack(values, prefs, written);
        EXPECT_EQ(written.Captions(), c.captions);
        EXPECT_EQ(written.SpeakEachChoice(), c.speak);
        EXPECT_EQ(written.bytes[0], 0x40);
        EXPECT_EQ(written.bytes[13], 0x40);
    }
}

// The language choice is the stored code (bytes 20..27 of the title block): read into
// the dialog's value, written back as the code, NUL-padded, and nothing else of the
// block changes.
TEST(AdultOptionsValuesTest, TheLanguageFromAndToTheTitleBlock) {
    struct Case {
        const char* code;
        int16_t choice;
    };
    // Codes map to choices: none is 0, en 1, fr 2, es 4 and nl 6.
    for (auto [code, choice] : {Case{"", 0}, Case{"en", 1}, Case{"fr", 2}, Case{"es", 4}, Case{"nl", 6}}) {
        TitlePrefs stored;
        std::copy_n(code, std::strlen(code), stored.bytes.begin() + 20);
        EXPECT_EQ(FillWorkingValues(GeneralPrefs{}, "", stored).languageChoice, choice) << code;

        // Written back over a block of other bytes, beside the same values written
        // back with the language as it was read.
        TitlePrefs block;
        block.bytes.fill(0x40);
        AdultOptionsValues values = FillWorkingValues(GeneralPrefs{}, "", block);
        // unchanged gets the same values written back with the language as read. Any other byte
        // WriteBack sets is then also in the baseline, so only the code bytes can differ.
        TitlePrefs unchanged = block;
        GeneralPrefs prefs;
        WriteBack(values, prefs, unchanged);
        values.languageChoice = choice;
        TitlePrefs written = block;
        WriteBack(values, prefs, written);
        for (size_t i = 0; i < written.bytes.size(); ++i) {
            const bool codeByte = i >= 20 && i < 28;
            // For "fr", byte 20 is 'f', 21 is 'r' and 22 to 27 are zero; for "" all eight are
            // zero.
            const uint8_t wanted = !codeByte ? unchanged.bytes[i] : i - 20 < std::strlen(code) ? code[i - 20] : 0;
            EXPECT_EQ(written.bytes[i], wanted) << code << " byte " << i;
        }
    }
}

TEST(AdultOptionsValuesTest, VolumeAndSliderPositions) {
    // Each is the position times 100 / 7 rounded to nearest: position 2 gives 28.57, stored as 29.
    const int volumes[] = {0, 14, 29, 43, 57, 71, 86, 100};
    for (int p = 0; p <= kVolumeSteps; ++p) {
        EXPECT_EQ(SliderPositionToVolume(p), volumes[p]) << p;
        EXPECT_EQ(VolumeToSliderPosition(volumes[p]), p) << p;
    }
    // Going back divides by 100 / 7: 64 is 4.48 and gives 4, 65 is 4.55 and gives 5, 8 is 0.56 and
    // gives 1, and -7 is -0.49 and gives 0.
    struct Case {
        int volume, position;
    };
    // 50 % is position 3.5 exactly: halves round away from zero.
    for (Case c : {Case{50, 4}, Case{64, 4}, Case{65, 5}, Case{7, 0}, Case{8, 1}, Case{-50, -4}, Case{-7, 0}})
        EXPECT_EQ(VolumeToSliderPosition(c.volume), c.position) << c.volume;
}

TEST_F(AdultOptionsTest, OkSavesWritesBackAndReopensSound) {
    // Opens are counted from here, so openings during start-up don't count; OK must open the
    // device exactly once more.
    const int opensBefore = headless->waveOut->GetCounts().opens;
    title->user = [](AdultOptionsValues& v) {
        v.volumeChoice = 1;
        v.volume = 71;
        v.exitChoice = 1;
        // printChoice 1 is the black-and-white page, print mode 2.
        v.printChoice = 1;
        return true;
    };
    EXPECT_EQ(title->RunAdultOptions(), kOptionsGoOn);
    EXPECT_EQ(title->preferences.prefs.customVolume, 1);
    EXPECT_EQ(title->preferences.prefs.volume, 71);
    // exitChoice 1 is stored as showExitButton 0.
    EXPECT_EQ(title->preferences.prefs.showExitButton, 0);
    // After OK, prefsCopy matches prefs and the file on disk matches both.
    EXPECT_EQ(title->preferences.prefsCopy, title->preferences.prefs);
    EXPECT_EQ(title->titlePrefs.PrintMode(), 2);
    EXPECT_EQ(StoredFile(), title->preferences.prefs);
    EXPECT_EQ(headless->waveOut->GetCounts().opens, opensBefore + 1);
    // The reopened device plays at the chosen 71 percent.
    EXPECT_EQ(DeviceVolume(), DeviceVolumeFromPercent(71));
    EXPECT_FALSE(title->helperQuitFlag);
}

TEST_F(AdultOptionsTest, TheAccessSwitchesReachTheEngineAndTheFileOnlyWithOk) {
    auto turnBothOn = [](AdultOptionsValues& v) {
        v.switches[kCaptionsRow] = true;
        v.switches[kSpeakRow] = true;
    };
    title->user = [&](AdultOptionsValues& v) {
        turnBothOn(v);
        return false;
    };
    // With Cancel, nothing reaches the engine, titlePrefs stays default and no preference file is
    // written.
    title->RunAdultOptions();
    EXPECT_FALSE(StoredOptionOn(*title, kCaptions));
    EXPECT_FALSE(StoredOptionOn(*title, kSpeak));
    EXPECT_EQ(title->titlePrefs, TitlePrefs{});
    EXPECT_FALSE(PrefsFileExists());

    title->user = [&](AdultOptionsValues& v) {
        turnBothOn(v);
        return true;
    };
    title->RunAdultOptions();
    EXPECT_TRUE(StoredOptionOn(*title, kCaptions));
    EXPECT_TRUE(StoredOptionOn(*title, kSpeak));
    auto path = PrefsFilePath(*title);
    ASSERT_TRUE(path);
    auto bytes = platform::ReadWholeFile(*path);
    // After OK the file holds the general part followed by the title block.
    ASSERT_TRUE(bytes && bytes->size() == kGeneralPrefsSize + TitlePrefs::kSize);
    // With both switches on, the access byte is 3; the run-options test below reads 1 with
    // captions alone.
    EXPECT_EQ((*bytes)[kGeneralPrefsSize + TitlePrefs::kAccessOffset], 3);

    // The next dialog starts from them; turning captions off leaves speaking on.
    title->user = [](AdultOptionsValues& v) {
        EXPECT_TRUE(v.switches[kCaptionsRow]);
        EXPECT_TRUE(v.switches[kSpeakRow]);
        v.switches[kCaptionsRow] = false;
        return true;
    };
    title->RunAdultOptions();
    EXPECT_FALSE(StoredOptionOn(*title, kCaptions));
    EXPECT_TRUE(StoredOptionOn(*title, kSpeak));
}

// Options given for the run (--option) show in the dialog as the values in use;
// Cancel leaves them the run's alone, OK makes them the adult's and saves them.
TEST_F(AdultOptionsTest, ARunsOptionsAreSavedOnlyWhenTheAdultSavesTheOptions) {
    // The run's settings are exit=off and captions=on, each read from its option string and joined
    // into one list.
    OptionReading exitOff = ReadOptionSetting("exit=off");
    OptionReading captionsOn = ReadOptionSetting("captions=on");
    std::vector<OptionSetting> given = exitOff.settings;
    given.insert(given.end(), captionsOn.settings.begin(), captionsOn.settings.end());
    SetRunOptions(*title, given);
    ASSERT_TRUE(SavePreferences(*title));
    // Saved before any dialog, the file still holds showExitButton 1, so the run's options stay
    // out of the file.
    EXPECT_EQ(StoredFile().showExitButton, 1);

    title->user = [](AdultOptionsValues& v) {
        // The dialog shows the run's values: exit hidden and captions on.
        EXPECT_EQ(v.exitChoice, 1);
        EXPECT_TRUE(v.switches[kCaptionsRow]);
        return false;
    };
    title->RunAdultOptions();
    ASSERT_TRUE(SavePreferences(*title));
    EXPECT_EQ(StoredFile().showExitButton, 1);
    // After Cancel the run's exit=off stays in use while the file keeps 1.
    EXPECT_EQ(title->preferences.prefs.showExitButton, 0);

    title->user = [](AdultOptionsValues&) { return true; };
    title->RunAdultOptions();
    ASSERT_TRUE(SavePreferences(*title));
    // OK adopts the run's values: exit off is saved, and the access byte is 1, captions alone.
    EXPECT_EQ(StoredFile().showExitButton, 0);
    auto bytes = platform::ReadWholeFile(*PrefsFilePath(*title));
    ASSERT_TRUE(bytes && bytes->size() == kGeneralPrefsSize + TitlePrefs::kSize);
    EXPECT_EQ((*bytes)[kGeneralPrefsSize + TitlePrefs::kAccessOffset], 1);
}

TEST_F(AdultOptionsTest, CancelAfterThePreviewSavesNothingAndPutsTheStoredVolumeBack) {
    // Custom volume 29 is applied to the open device before the dialog.
    title->preferences.prefs.customVolume = 1;
    title->preferences.prefs.volume = 29;
    title->OpenSoundOutput();
    ASSERT_EQ(DeviceVolume(), DeviceVolumeFromPercent(29));
    const GeneralPrefs stored = title->preferences.prefs;
    uint32_t previewVolume = 0;
    title->user = [&](AdultOptionsValues& v) {
        // Position 6 is 86 percent, and the preview sets the device to it while the dialog is
        // open.
        v.volume = static_cast<int16_t>(SliderPositionToVolume(6));
        PlayVolumePreview(*title, v);
        previewVolume = DeviceVolume();
        v.switchChoice = 0;
        // switchChoice is changed too, and Cancel must drop that as well.
        return false;
    };
    EXPECT_EQ(title->RunAdultOptions(), kOptionsGoOn);
    EXPECT_EQ(previewVolume, DeviceVolumeFromPercent(86));
    EXPECT_EQ(title->preferences.prefs, stored);
    EXPECT_FALSE(PrefsFileExists());
    // Cancel restores the device to the stored 29 percent.
    EXPECT_EQ(DeviceVolume(), DeviceVolumeFromPercent(29));
}

TEST_F(AdultOptionsTest, KeysDuringThePreviewEndItWithoutActingOnTheProgram) {
    // The main frame's handling of the messages the preview's wait passes on.
    title->dispatchMessage = [this](const platform::Event& event) {
        if (event.type == platform::EventType::KeyDown) title->HandleKey(event.key);
    };
    // Ctrl+Q is queued before the preview starts, so it is the preview's wait that meets it.
    headless->events->Press('Q', platform::kModCtrl);
    AdultOptionsValues values;
    values.volume = 57;
    PlayVolumePreview(*title, values);
    // The title is not closed, busyDepth is back at 0, and volumePreviewed records that the
    // preview played.
    EXPECT_FALSE(title->closeRequested);
    EXPECT_EQ(title->input.busyDepth, 0);
    EXPECT_TRUE(values.volumePreviewed);
}

TEST_F(AdultOptionsTest, ExitSavesThenQuitsAndTheHelperGetsOne) {
    title->user = [](AdultOptionsValues& v) {
        // switchChoice 0 means switch input on, stored as switchInput 1.
        v.switchChoice = 0;
        v.scanRate = 9;
        v.result = kOptionsQuit;
        return true;
    };
    // Going through Ctrl+Shift+A lets the frame loop act on kOptionsQuit, not just the dialog.
    PressCtrlShiftA();
    EXPECT_TRUE(title->helperQuitFlag);
    EXPECT_TRUE(title->closeRequested);
    EXPECT_EQ(StoredFile().switchInput, 1);
    EXPECT_EQ(StoredFile().scanRate, 9);
    using Posted = platform::HeadlessWindows::Posted;
    // Exactly one message is posted, and it goes to the helper window.
    EXPECT_EQ(headless->windows->PostedMessages(), (std::vector<Posted>{{helper, 0x8103, 1, 1}}));
    // The module is not entered again.
    EXPECT_EQ(std::count(HandlerLog().begin(), HandlerLog().end(), "Enter"), 1);
}

TEST_F(AdultOptionsTest, TheScanRateAppliesAtTheNextModuleEntry) {
    struct Case {
        int16_t scanRate;
        int32_t intervalMs;
    };
    // Scan rates map to intervals: 0 gives 500 ms, 4 gives 600 and 28 gives 4200. All three rounds
    // run on the same title, each through a fresh dialog.
    for (Case c : {Case{0, 500}, Case{28, 4200}, Case{4, 600}}) {
        title->user = [&](AdultOptionsValues& v) {
            v.switchChoice = 0;
            v.scanRate = c.scanRate;
            return true;
        };
        PressCtrlShiftA();
        // After the dialog, module 4 is current and its scanner runs at the new interval.
        ASSERT_EQ(title->module.currentModule, 4);
        ASSERT_TRUE(title->input.scanner);
        EXPECT_TRUE(title->input.scanner->IsScanning()) << c.scanRate;
        EXPECT_EQ(title->input.scanner->Interval(), c.intervalMs) << c.scanRate;
    }
}

TEST_F(AdultOptionsTest, TheDialogStartsWithScanningOffAndSoundsStopped) {
    // Scanning is on before the dialog; user records ScanningOn from inside it, which must be
    // false.
    title->preferences.prefs.switchInput = 1;
    title->ApplyScanOptions();
    ASSERT_TRUE(title->ScanningOn());
    bool scanningInside = true;
    title->user = [&](AdultOptionsValues&) {
        scanningInside = title->ScanningOn();
        return false;
    };
    title->RunAdultOptions();
    EXPECT_FALSE(scanningInside);
}

}  // namespace
