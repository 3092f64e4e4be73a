// SPDX-License-Identifier: GPL-3.0-or-later
// The handlers of the options dialog and its single-switch sub-dialog, run against a
// record of the controls and actions instead of a drawn dialog.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "shell/options/OnOffGroups.h"
#include "shell/options/OptionsDialog.h"
#include "shell/options/OptionsTemplates.h"
#include "tests/shell/options/DialogRecord.h"

namespace {

using namespace options_id;
using test::ControlRecord;

// The title's two switches, their settings' places and their groups' buttons.
constexpr size_t kCaptionsIndex = StoredOptionIndex("captions");
constexpr size_t kSpeakIndex = StoredOptionIndex("speak-choices");
// Each switch's row in the stored options gives a pair of radio ids through OnOffIdsOf, and the
// tests below expect one of each pair in the checked set after OnStart.
constexpr int kCaptionsOn = OnOffIdsOf(kCaptionsIndex).on;
constexpr int kCaptionsOff = OnOffIdsOf(kCaptionsIndex).off;
constexpr size_t kRememberIndex = StoredOptionIndex("remember-level");
constexpr int kRememberOn = OnOffIdsOf(kRememberIndex).on;
constexpr int kRememberOff = OnOffIdsOf(kRememberIndex).off;
constexpr size_t kPatternsIndex = StoredOptionIndex("patterns");
constexpr int kPatternsOn = OnOffIdsOf(kPatternsIndex).on;
constexpr int kPatternsOff = OnOffIdsOf(kPatternsIndex).off;
constexpr size_t kHoldIndex = StoredOptionIndex("hold-for-options");
constexpr int kHoldOn = OnOffIdsOf(kHoldIndex).on;
constexpr int kHoldOff = OnOffIdsOf(kHoldIndex).off;
constexpr int kSpeakOn = OnOffIdsOf(kSpeakIndex).on;
constexpr int kSpeakOff = OnOffIdsOf(kSpeakIndex).off;

// Takes the place of the dialog's outside actions. Each call is written to a list in order, so a
// test can compare the whole sequence. RunSwitchOptions reports true without opening anything.
class ActionRecord : public IOptionsActions {
public:
    // Keeps the volume as it stands at each preview, so a run of slider moves leaves one entry per
    // move, in order.
    void PreviewVolume(AdultOptionsValues& values) override { previews.push_back(values.volume); }
    void ShowHelp() override { log.push_back("help"); }
    void PrinterSetup(AdultOptionsValues&) override { log.push_back("printer"); }
    // The picture number is written into the entry, so a test sees that the working value reached
    // ShowAbout unchanged.
    void ShowAbout(const AdultOptionsValues& values) override { log.push_back("about " + std::to_string(values.aboutPicture)); }
    bool RunSwitchOptions(AdultOptionsValues&) override {
        log.push_back("switch options");
        return true;
    }
    std::vector<int> previews;
    std::vector<std::string> log;
};

// Members are built in declaration order, so values and actions exist before dialog binds to them;
// dialog has to stay declared after both.
class OptionsDialogTest : public ::testing::Test {
protected:
    // OnStart fills the control record from the working values, and the tests call it before any
    // command so the handlers act on a started record.
    void Start() { dialog.OnStart(controls); }
    AdultOptionsValues values;
    ActionRecord actions;
    ControlRecord controls;
    AdultOptionsDialog dialog{values, actions};
};

TEST_F(OptionsDialogTest, StartChecksTheWorkingValues) {
    values.volumeChoice = 1;
    values.volume = 57;
    values.printChoice = 2;
    values.exitChoice = 1;
    // switchChoice 0 stands for the "On" button: the radio test below shows kSwitchOn storing 0.
    values.switchChoice = 0;
    values.switches[kCaptionsIndex] = true;
    values.switches[kRememberIndex] = true;
    values.switches[kPatternsIndex] = true;
    values.languageChoice = 5;  // the fifth language: Italian
    Start();
    // printChoice 2 checks kPrintOff and exitChoice 1 checks kNoExit. The hold switch, left false,
    // checks its Off, and languageChoice 5 checks the sixth button from kAutomaticLanguage.
    EXPECT_EQ(controls.checked, (std::set<int>{kCustomVolume, kPrintOff, kNoExit, kSwitchOn, kCaptionsOn, kRememberOn,
                                               kPatternsOn, kHoldOff, kAutomaticLanguage + 5}));
    // Switch "On" enables its options button and the custom volume enables the slider.
    EXPECT_TRUE(controls.enabled[kSwitchOptions]);
    EXPECT_TRUE(controls.enabled[kVolumeSlider]);
    // The slider runs 0..7, so volume 57 gives 57 × 7 / 100 = 3.99, which the dialog shows at
    // position 4.
    EXPECT_EQ(controls.ranges[kVolumeSlider], std::make_pair(0, 7));
    EXPECT_EQ(controls.positions[kVolumeSlider], 4);
}

TEST_F(OptionsDialogTest, StartWithTheDefaultsDisablesSliderAndOptions) {
    values.volume = 50;  // 3.5 rounds away from zero
    Start();
    EXPECT_EQ(controls.checked,
              (std::set<int>{kDefaultVolume, kColourPrint, kAllowExit, kSwitchOff, kCaptionsOff, kRememberOff,
                             kPatternsOff, kHoldOff, kAutomaticLanguage}));
    // With the default choices the switch is off and the volume is the default one, so both
    // controls that depend on them start disabled.
    EXPECT_FALSE(controls.enabled[kSwitchOptions]);
    EXPECT_FALSE(controls.enabled[kVolumeSlider]);
    // 50 × 7 / 100 = 3.5, and the expected 4 shows a half rounds up here.
    EXPECT_EQ(controls.positions[kVolumeSlider], 4);
}

TEST_F(OptionsDialogTest, RadioButtonsSetTheChoicesAndEnables) {
    Start();
    // A radio command stores its choice and updates the control it governs at once, with no OK
    // needed.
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
    EXPECT_TRUE(values.switches[kCaptionsIndex]);
    dialog.OnCommand(controls, kCaptionsOff);
    EXPECT_FALSE(values.switches[kCaptionsIndex]);
    // None of these radio commands ends the dialog.
    EXPECT_TRUE(controls.ended.empty());
}

// The language group's buttons choose the stored language's value: "Automatic" 0,
// then the languages in the order of their table; no other choice changes.
TEST_F(OptionsDialogTest, TheLanguageButtonsChooseTheLanguage) {
    Start();
    // A full copy is taken before the clicks. Restoring only languageChoice and comparing the
    // whole struct shows that no other field moved.
    const AdultOptionsValues before = values;
    for (int choice : {3, 6, 1, 0}) {
        dialog.OnCommand(controls, kAutomaticLanguage + choice);
        EXPECT_EQ(values.languageChoice, choice);
    }
    values.languageChoice = before.languageChoice;
    EXPECT_EQ(values, before);
    EXPECT_TRUE(controls.ended.empty());
}

TEST_F(OptionsDialogTest, TheVolumeSliderPreviewsEachNewVolume) {
    Start();
    // Each position p previews round(p × 100 / 7): 6 gives 85.7 → 86 and 3 gives 42.9 → 43. The
    // last move's volume stays in values.volume.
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
    // Menu Return and menu Exit end the dialog as OK, and both Exit commands also set the result
    // to quit. Cancel ends as Cancel and leaves the result at go on.
    for (Case c : {Case{kOk, kOk, kOptionsGoOn}, Case{kMenuReturn, kOk, kOptionsGoOn}, Case{kExit, kOk, kOptionsQuit},
                   Case{kMenuExit, kOk, kOptionsQuit}, Case{kCancel, kCancel, kOptionsGoOn}}) {
        // Each case gets fresh values, a fresh record and a fresh dialog, so ended holds only this
        // command's outcome.
        AdultOptionsValues fresh;
        ControlRecord record;
        AdultOptionsDialog d(fresh, actions);
        d.OnStart(record);
        // In this table, menu commands are told from button commands by an id above 32000 and are
        // sent through OnMenu.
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
    // Contents logs "help" just as the Help button does, so "help" appears twice. About carries
    // aboutPicture 100 through to the action.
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
    SwitchOptionsDialog dialog(values);
    // progressionChoice 1 checks kSwitchProgression, and the speak switch, false by default,
    // checks its Off.
    dialog.OnStart(controls);
    // Every group of the scanning settings starts at its value: all 0 here.
    std::set<int> expected{kSwitchProgression, kSpeakOff};
    // Every other on/off row of the sub-dialog has choice 0 checked, matching the default stored
    // value 0.
    for (size_t row : OnOffRowsOf(StoredOption::Dialog::SwitchOptions)) {
        if (row != kSpeakIndex) expected.insert(ChoiceIdOf(row, 0));
    }
    EXPECT_EQ(controls.checked, expected);
    EXPECT_EQ(controls.ranges[kScanRateSlider], std::make_pair(0, 28));
    EXPECT_EQ(controls.positions[kScanRateSlider], 12);
    EXPECT_TRUE(controls.enabled[kScanRateSlider]);
    // The record is changed by hand as a user would change it. The dialog reads the slider and
    // radios back only when OK arrives.
    controls.positions[kScanRateSlider] = 28;
    controls.CheckRadio(kAutomaticProgression, kSwitchProgression, kAutomaticProgression);
    dialog.OnCommand(controls, kAutomaticProgression);
    controls.CheckRadio(kSpeakOn, kSpeakOff, kSpeakOn);
    dialog.OnCommand(controls, kSpeakOn);
    // OK copies slider position 28 into scanRate and reads the checked progression and speak
    // buttons into values.
    dialog.OnCommand(controls, kOk);
    EXPECT_EQ(values.scanRate, 28);
    EXPECT_EQ(values.progressionChoice, 0);
    EXPECT_TRUE(values.switches[kSpeakIndex]);
    EXPECT_EQ(controls.ended, std::vector<int>{kOk});
}

TEST(SwitchOptionsDialogTest, CancelChangesNothing) {
    AdultOptionsValues values;
    const AdultOptionsValues before = values;
    ControlRecord controls;
    SwitchOptionsDialog dialog(values);
    dialog.OnStart(controls);
    // The controls now differ from the values on every setting, yet Cancel must write none of them
    // back.
    controls.positions[kScanRateSlider] = 0;
    controls.CheckRadio(kAutomaticProgression, kSwitchProgression, kSwitchProgression);
    controls.CheckRadio(kSpeakOn, kSpeakOff, kSpeakOn);
    dialog.OnCommand(controls, kCancel);
    EXPECT_EQ(values, before);
    EXPECT_EQ(controls.ended, std::vector<int>{kCancel});
}

// Each scanning setting's group: started from the working value, and OK takes the
// choice checked, which stands for its value.
TEST(SwitchOptionsDialogTest, EachScanningSettingsGroupStartsAtItsValueAndOkTakesTheChoice) {
    struct Case {
        const char* name;
        int32_t before;
        const char* caption;  // of the choice checked
        int32_t after;
    };
    const Case cases[] = {
        {"scan-mode", 0, "Two switches", 1},    {"scan-mode", 1, "Automatic", 0},
        {"accept-after", 0, "0.5 s", 3},        {"accept-after", 5, "At once", 0},
        {"ignore-for", 0, "0.25 s", 1},         {"ignore-for", 2, "2 s", 4},
        {"first-choice-wait", 0, "On", 1},      {"first-choice-wait", 1, "Off", 0},
        {"stop-after", 0, "3 passes", 3},       {"stop-after", 2, "Never", 0},
        {"highlight", 0, "Large", 1},           {"highlight", 1, "Normal", 0},
    };
    // A choice is found by caption only within its own row's id range, because captions such as
    // "On" and "Off" recur in several groups of the template.
    const DialogTemplate d = SwitchOptionsTemplate();
    for (const Case& c : cases) {
        const size_t row = StoredOptionIndex(c.name);
        AdultOptionsValues values;
        // The button that ChoiceIdOf gives for this stored value must be the one checked after
        // OnStart.
        values.switches[row] = c.before;
        ControlRecord controls;
        SwitchOptionsDialog dialog(values);
        dialog.OnStart(controls);
        EXPECT_TRUE(controls.IsChecked(ChoiceIdOf(row, c.before))) << c.name;
        int id = -1;
        for (const ControlTemplate& control : d.controls) {
            if (control.text == c.caption && control.id >= FirstChoiceId(row) &&
                control.id < FirstChoiceId(row) + ChoiceCount(kStoredOptions[row]))
                id = control.id;
        }
        // An ASSERT ends the whole test, so a missing caption also stops the cases after it.
        ASSERT_NE(id, -1) << c.name << " has no choice " << c.caption;
        const int first = FirstChoiceId(row);
        // The group's whole id range is passed, so that only the found button stays checked within
        // its group.
        controls.CheckRadio(first, first + ChoiceCount(kStoredOptions[row]) - 1, id);
        dialog.OnCommand(controls, id);
        dialog.OnCommand(controls, kOk);
        // The stored value becomes the one the checked caption stands for; for example, ignore-for
        // goes from 2 to 4 through "2 s".
        EXPECT_EQ(values.switches[row], c.after) << c.name << " " << c.caption;
    }
}

// The scanning settings stand in a column of their own to the right, inside the
// dialog, each a tab stop with its choices side by side inside its group.
TEST(OptionsTemplatesTest, TheScanningSettingsStandInAColumnInsideTheSubDialog) {
    const DialogTemplate d = SwitchOptionsTemplate();
    int groups = 0;
    // The speak switch is skipped because its group sits on the left below the progression group,
    // as the next test's table places it.
    for (size_t row : OnOffRowsOf(StoredOption::Dialog::SwitchOptions)) {
        if (row == kSpeakIndex) continue;
        const ControlTemplate* group = nullptr;
        for (const ControlTemplate& c : d.controls) {
            // If several group boxes match, the loop keeps the last one whose caption matches the
            // row's caption.
            if (c.kind == ControlKind::GroupBox && c.text == kStoredOptions[row].caption) group = &c;
        }
        ASSERT_TRUE(group) << kStoredOptions[row].name;
        ++groups;
        EXPECT_GE(group->rect.x, 142) << kStoredOptions[row].name;
        EXPECT_LE(group->rect.x + group->rect.width, d.width) << kStoredOptions[row].name;
        EXPECT_LE(group->rect.y + group->rect.height, d.height) << kStoredOptions[row].name;
        for (int i = 0; i < ChoiceCount(kStoredOptions[row]); ++i) {
            // Stepping the pointer from the group box relies on each group's choices following it
            // directly in the controls vector, in id order.
            const ControlTemplate* choice = group + 1 + i;
            EXPECT_EQ(choice->id, FirstChoiceId(row) + i);
            // Only the first choice starts a new group, so each setting's buttons form one radio
            // group of their own.
            EXPECT_EQ(choice->groupStart, i == 0);
            EXPECT_GE(choice->rect.x, group->rect.x);
            EXPECT_LE(choice->rect.x + choice->rect.width, group->rect.x + group->rect.width)
                << kStoredOptions[row].name << " " << choice->text;
        }
    }
    // Six groups are expected: the sub-dialog's on/off rows other than the speak switch.
    EXPECT_EQ(groups, 6);
}

// The switches' groups keep the places the dialogs have always shown them at: the
// captions below the options dialog's four groups, "Speak each choice" below the
// sub-dialog's progression group, the push buttons below them.
TEST(OptionsTemplatesTest, TheSwitchesGroupsAndTheButtonsBelowThemKeepTheirPlaces) {
    struct Case {
        const char* dialog;
        DialogTemplate (*make)();
        int height;
        const char* group;
        DialogUnitRect groupRect, onRect, offRect;
        int on, off;
        std::vector<std::pair<int, DialogUnitRect>> buttons;
    };
    // Both makers are wrapped in captureless lambdas, which convert to the plain function pointer
    // that Case holds.
    auto adult = [] { return AdultOptionsTemplate(); };
    auto sub = [] { return SwitchOptionsTemplate(); };
    const Case cases[] = {
        {"options", adult, 240, "Captions", {5, 114, 135, 28}, {45, 127, 24, 10}, {85, 127, 24, 10}, 226, 227,
         {{kOk, {5, 214, 56, 16}}, {kCancel, {70, 214, 56, 16}}, {kHelp, {135, 214, 56, 16}}, {kExit, {240, 214, 44, 16}}}},
        {"options", adult, 240, "Remember each child's level", {5, 146, 135, 28}, {45, 159, 24, 10}, {85, 159, 24, 10},
         kRememberOn, kRememberOff, {}},
        {"options", adult, 240, "Patterns on marbles", {5, 178, 135, 28}, {45, 191, 24, 10}, {85, 191, 24, 10},
         kPatternsOn, kPatternsOff, {}},
        // The fourth switch on the right, below the language.
        {"options", adult, 240, "Hold the keys for 3 seconds", {150, 178, 135, 28}, {190, 191, 24, 10},
         {230, 191, 24, 10}, kHoldOn, kHoldOff, {}},
        // The sub-dialog is taller for the column of scanning settings beside.
        {"switch options", sub, 232, "Speak each choice", {5, 113, 130, 34}, {15, 128, 24, 10}, {55, 128, 24, 10},
         228, 229, {{kOk, {12, 153, 52, 16}}, {kCancel, {77, 153, 52, 16}}}},
    };
    // Compares two rectangles field by field.
    auto same = [](DialogUnitRect a, DialogUnitRect b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    };
    for (const Case& c : cases) {
        const DialogTemplate d = c.make();
        EXPECT_EQ(d.height, c.height) << c.dialog;
        // Returns the first control that matches the predicate, or null if none does. The pointers
        // point into d.controls and stay valid while d lives.
        auto find = [&](auto match) -> const ControlTemplate* {
            for (const ControlTemplate& control : d.controls) {
                if (match(control)) return &control;
            }
            return nullptr;
        };
        const ControlTemplate* group = find([&](const ControlTemplate& x) { return x.text == c.group; });
        const ControlTemplate* on = find([&](const ControlTemplate& x) { return x.id == c.on; });
        const ControlTemplate* off = find([&](const ControlTemplate& x) { return x.id == c.off; });
        ASSERT_TRUE(group && on && off) << c.dialog;
        EXPECT_EQ(group->kind, ControlKind::GroupBox) << c.dialog;
        EXPECT_TRUE(same(group->rect, c.groupRect)) << c.dialog;
        EXPECT_EQ(on->text, "On") << c.dialog;
        EXPECT_TRUE(on->groupStart) << c.dialog;
        EXPECT_TRUE(same(on->rect, c.onRect)) << c.dialog;
        EXPECT_EQ(off->text, "Off") << c.dialog;
        EXPECT_TRUE(same(off->rect, c.offRect)) << c.dialog;
        // "On" and "Off" follow their group box, for the tab order.
        EXPECT_EQ(on, group + 1) << c.dialog;
        EXPECT_EQ(off, group + 2) << c.dialog;
        // Buttons are checked only in the cases that list them; the other cases pass an empty
        // list.
        for (const auto& [id, rect] : c.buttons) {
            const int wanted = id;  // clang 14 does not let a lambda capture a structured binding
            const ControlTemplate* button = find([&](const ControlTemplate& x) { return x.id == wanted; });
            ASSERT_TRUE(button) << c.dialog << " " << id;
            EXPECT_TRUE(same(button->rect, rect)) << c.dialog << " " << id;
        }
    }
}

// The language group: "Automatic" then every language in its own name, in the
// title's code page (as the dialog's font draws it), numbered in the table's order as
// one radio group, inside its frame and above the push buttons.
TEST(OptionsTemplatesTest, TheLanguageGroupNamesEveryLanguageInItsOwnWords) {
    const DialogTemplate d = AdultOptionsTemplate();
    const std::vector<std::string> names = {"Automatic", "English",  "Fran\xE7" "ais", "Deutsch",
                                            "Espa\xF1" "ol", "Italiano", "Nederlands"};
    // This guards the loop below: if the id range and the names disagreed, group[1 + i] would walk
    // past the language buttons.
    ASSERT_EQ(kLastLanguage - kAutomaticLanguage + 1, static_cast<int>(names.size()));
    const ControlTemplate* group = nullptr;
    const ControlTemplate* ok = nullptr;
    for (const ControlTemplate& c : d.controls) {
        if (c.kind == ControlKind::GroupBox && c.text == "Language") group = &c;
        if (c.id == kOk) ok = &c;
    }
    ASSERT_TRUE(group && ok);
    for (size_t i = 0; i < names.size(); ++i) {
        const ControlTemplate& radio = group[1 + i];  // the buttons follow their frame, for the tab order
        EXPECT_EQ(radio.kind, ControlKind::RadioButton) << i;
        EXPECT_EQ(radio.id, kAutomaticLanguage + static_cast<int>(i));
        EXPECT_EQ(radio.text, names[i]);
        // Only "Automatic" starts the group, so all the language buttons form a single radio
        // group.
        EXPECT_EQ(radio.groupStart, i == 0) << i;
        EXPECT_GE(radio.rect.x, group->rect.x);
        EXPECT_GT(radio.rect.y, group->rect.y);
        EXPECT_LE(radio.rect.x + radio.rect.width, group->rect.x + group->rect.width) << i;
        EXPECT_LE(radio.rect.y + radio.rect.height, group->rect.y + group->rect.height) << i;
    }
    // OK must lie wholly below the language frame, and the dialog's height must cover OK.
    EXPECT_GT(ok->rect.y, group->rect.y + group->rect.height);
    EXPECT_GE(d.height, ok->rect.y + ok->rect.height);
}

// Each switch's group has buttons of its own: no other control of its dialog has
// their numbers.
TEST(OptionsTemplatesTest, EverySwitchGroupHasButtonsOfItsOwn) {
    std::set<int> shown;
    // Ids must be unique within each dialog, while shown collects the ids of both dialogs
    // together.
    for (const DialogTemplate& d : {AdultOptionsTemplate(), SwitchOptionsTemplate()}) {
        std::set<int> ids;
        for (const ControlTemplate& c : d.controls) {
            // Controls with a negative id are left out of both the uniqueness check and shown.
            if (c.id < 0) continue;
            EXPECT_TRUE(ids.insert(c.id).second) << d.caption << " " << c.id;
            shown.insert(c.id);
        }
    }
    for (size_t row = 0; row < kStoredOptions.size(); ++row) {
        // Rows that belong to no dialog need no buttons. Every other row's On and Off ids must
        // appear in one of the two dialogs.
        if (kStoredOptions[row].dialog == StoredOption::Dialog::None) continue;
        EXPECT_TRUE(shown.count(OnOffIdsOf(row).on)) << kStoredOptions[row].name;
        EXPECT_TRUE(shown.count(OnOffIdsOf(row).off)) << kStoredOptions[row].name;
    }
}

}  // namespace
