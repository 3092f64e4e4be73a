// The handlers of the options dialog and its single-switch sub-dialog, run against a
// record of the controls and actions instead of a drawn dialog.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/options/OptionsDialog.h"
#include "tests/shell/options/DialogRecord.h"

namespace {

using namespace options_id;
using test::ControlRecord;

class ActionRecord : public IOptionsActions {
public:
    void PreviewVolume(AdultOptionsValues& values) override { previews.push_back(values.volume); }
    void ShowHelp() override { log.push_back("help"); }
    void PrinterSetup(AdultOptionsValues&) override { log.push_back("printer"); }
    void ShowAbout(const AdultOptionsValues& values) override { log.push_back("about " + std::to_string(values.aboutPicture)); }
    bool RunSwitchOptions(AdultOptionsValues&) override {
        log.push_back("switch options");
        return true;
    }
    std::vector<int> previews;
    std::vector<std::string> log;
};

class OptionsDialogTest : public ::testing::Test {
protected:
    void Start() { dialog.OnStart(controls); }
    AdultOptionsValues values;
    ActionRecord actions;
    ControlRecord controls;
    CAdultOptionsDialog dialog{values, actions};
};

TEST_F(OptionsDialogTest, StartChecksTheWorkingValues) {
    values.volumeChoice = 1;
    values.volume = 57;
    values.printChoice = 2;
    values.exitChoice = 1;
    values.switchChoice = 0;
    values.captionsChoice = 0;
    Start();
    EXPECT_EQ(controls.checked, (std::set<int>{kCustomVolume, kPrintOff, kNoExit, kSwitchOn, kCaptionsOn}));
    EXPECT_TRUE(controls.enabled[kSwitchOptions]);
    EXPECT_TRUE(controls.enabled[kVolumeSlider]);
    EXPECT_EQ(controls.ranges[kVolumeSlider], std::make_pair(0, 7));
    EXPECT_EQ(controls.positions[kVolumeSlider], 4);
}

TEST_F(OptionsDialogTest, StartWithTheDefaultsDisablesSliderAndOptions) {
    values.volume = 50;  // 3.5 rounds away from zero
    Start();
    EXPECT_EQ(controls.checked, (std::set<int>{kDefaultVolume, kColourPrint, kAllowExit, kSwitchOff, kCaptionsOff}));
    EXPECT_FALSE(controls.enabled[kSwitchOptions]);
    EXPECT_FALSE(controls.enabled[kVolumeSlider]);
    EXPECT_EQ(controls.positions[kVolumeSlider], 4);
}

TEST_F(OptionsDialogTest, RadioButtonsSetTheChoicesAndEnables) {
    Start();
    dialog.OnCommand(controls, kCustomVolume);
    EXPECT_EQ(values.volumeChoice, 1);
    EXPECT_TRUE(controls.enabled[kVolumeSlider]);
    dialog.OnCommand(controls, kDefaultVolume);
    EXPECT_EQ(values.volumeChoice, 0);
    EXPECT_FALSE(controls.enabled[kVolumeSlider]);
    dialog.OnCommand(controls, kSwitchOn);
    EXPECT_EQ(values.switchChoice, 0);
    EXPECT_TRUE(controls.enabled[kSwitchOptions]);
    dialog.OnCommand(controls, kSwitchOff);
    EXPECT_FALSE(controls.enabled[kSwitchOptions]);
    dialog.OnCommand(controls, kColouringBook);
    EXPECT_EQ(values.printChoice, 1);
    dialog.OnCommand(controls, kNoExit);
    EXPECT_EQ(values.exitChoice, 1);
    dialog.OnCommand(controls, kCaptionsOn);
    EXPECT_EQ(values.captionsChoice, 0);
    dialog.OnCommand(controls, kCaptionsOff);
    EXPECT_EQ(values.captionsChoice, 1);
    EXPECT_TRUE(controls.ended.empty());
}

TEST_F(OptionsDialogTest, TheVolumeSliderPreviewsEachNewVolume) {
    Start();
    for (int p : {6, 0, 7, 3}) dialog.OnSlider(controls, kVolumeSlider, p);
    EXPECT_EQ(actions.previews, (std::vector<int>{86, 0, 100, 43}));
    EXPECT_EQ(values.volume, 43);
}

TEST_F(OptionsDialogTest, EndingCommands) {
    struct Case {
        int command;
        int endedWith;
        int16_t result;
    };
    for (Case c : {Case{kOk, kOk, kOptionsGoOn}, Case{kMenuReturn, kOk, kOptionsGoOn}, Case{kExit, kOk, kOptionsQuit},
                   Case{kMenuExit, kOk, kOptionsQuit}, Case{kCancel, kCancel, kOptionsGoOn}}) {
        AdultOptionsValues fresh;
        ControlRecord record;
        CAdultOptionsDialog d(fresh, actions);
        d.OnStart(record);
        if (c.command > 32000) d.OnMenu(record, c.command);
        else d.OnCommand(record, c.command);
        EXPECT_EQ(record.ended, std::vector<int>{c.endedWith}) << c.command;
        EXPECT_EQ(fresh.result, c.result) << c.command;
    }
}

TEST_F(OptionsDialogTest, CommandsThatOpenSomething) {
    values.aboutPicture = 100;
    Start();
    dialog.OnCommand(controls, kHelp);
    for (int command : {kMenuContents, kMenuPrintSetup, kMenuAbout}) dialog.OnMenu(controls, command);
    dialog.OnCommand(controls, kSwitchOptions);
    EXPECT_EQ(actions.log, (std::vector<std::string>{"help", "help", "printer", "about 100", "switch options"}));
    EXPECT_TRUE(controls.ended.empty());
}

TEST(SwitchOptionsDialogTest, OkTakesTheSliderAndTheRadioChoice) {
    AdultOptionsValues values;
    values.scanRate = 12;
    values.progressionChoice = 1;
    ControlRecord controls;
    CSwitchOptionsDialog dialog(values);
    dialog.OnStart(controls);
    EXPECT_EQ(controls.checked, (std::set<int>{kSwitchProgression, kSpeakOff}));
    EXPECT_EQ(controls.ranges[kScanRateSlider], std::make_pair(0, 28));
    EXPECT_EQ(controls.positions[kScanRateSlider], 12);
    EXPECT_TRUE(controls.enabled[kScanRateSlider]);
    controls.positions[kScanRateSlider] = 28;
    controls.CheckRadio(kAutomaticProgression, kSwitchProgression, kAutomaticProgression);
    dialog.OnCommand(controls, kAutomaticProgression);
    controls.CheckRadio(kSpeakOn, kSpeakOff, kSpeakOn);
    dialog.OnCommand(controls, kSpeakOn);
    dialog.OnCommand(controls, kOk);
    EXPECT_EQ(values.scanRate, 28);
    EXPECT_EQ(values.progressionChoice, 0);
    EXPECT_EQ(values.speakChoice, 0);
    EXPECT_EQ(controls.ended, std::vector<int>{kOk});
}

TEST(SwitchOptionsDialogTest, CancelChangesNothing) {
    AdultOptionsValues values;
    const AdultOptionsValues before = values;
    ControlRecord controls;
    CSwitchOptionsDialog dialog(values);
    dialog.OnStart(controls);
    controls.positions[kScanRateSlider] = 0;
    controls.CheckRadio(kAutomaticProgression, kSwitchProgression, kSwitchProgression);
    controls.CheckRadio(kSpeakOn, kSpeakOff, kSpeakOn);
    dialog.OnCommand(controls, kCancel);
    EXPECT_EQ(values, before);
    EXPECT_EQ(controls.ended, std::vector<int>{kCancel});
}

}  // namespace
