// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/options/OptionsDialog.h"

#include "shell/options/OnOffGroups.h"

using namespace options_id;

namespace {

// The radio button of a choice numbered from the group's first button.
void CheckChoice(IDialogControls& controls, int first, int last, int16_t choice) {
    // A group's button numbers run on one by one from its first, so the choice is an offset:
    // printChoice 2 checks kColourPrint + 2, which is kPrintOff (213).
    controls.CheckRadio(first, last, first + choice);
}

}  // namespace

void AdultOptionsDialog::OnStart(IDialogControls& controls) {
    CheckChoice(controls, kDefaultVolume, kCustomVolume, values_.volumeChoice);
    CheckChoice(controls, kColourPrint, kPrintOff, values_.printChoice);
    CheckChoice(controls, kAllowExit, kNoExit, values_.exitChoice);
    CheckChoice(controls, kSwitchOn, kSwitchOff, values_.switchChoice);
    controls.Enable(kSwitchOptions, values_.switchChoice == 0);
    CheckOnOffGroups(controls, StoredOption::Dialog::Options, values_.switches);
    CheckChoice(controls, kAutomaticLanguage, kLastLanguage, values_.languageChoice);
    // The range is set before the position, which VolumeToSliderPosition turns from a percent into
    // a step from 0 to kVolumeSteps; the slider takes input only while the custom volume is
    // chosen.
    controls.SetSliderRange(kVolumeSlider, 0, kVolumeSteps);
    controls.SetSliderPosition(kVolumeSlider, VolumeToSliderPosition(values_.volume));
    controls.Enable(kVolumeSlider, values_.volumeChoice == 1);
}

void AdultOptionsDialog::OnCommand(IDialogControls& controls, int id) {
    switch (id) {
        case kDefaultVolume:
        case kCustomVolume:
            values_.volumeChoice = static_cast<int16_t>(id - kDefaultVolume);
            controls.Enable(kVolumeSlider, id == kCustomVolume);
            break;
        case kColourPrint:
        case kColouringBook:
        case kPrintOff:
            values_.printChoice = static_cast<int16_t>(id - kColourPrint);
            break;
        case kAllowExit:
        case kNoExit:
            values_.exitChoice = static_cast<int16_t>(id - kAllowExit);
            break;
        case kSwitchOn:
        case kSwitchOff:
            values_.switchChoice = static_cast<int16_t>(id - kSwitchOn);
            controls.Enable(kSwitchOptions, id == kSwitchOn);
            break;
        case kSwitchOptions:
            // Its answer is not needed here, because a cancelled sub-dialog has already left
            // values_ as they were.
            actions_.RunSwitchOptions(values_);
            break;
        case kHelp:
        case kMenuContents:
            actions_.ShowHelp();
            break;
        // Return from the menu is the same as OK, and result keeps the value it had.
        case kOk:
        case kMenuReturn:
            controls.End(kOk);
            break;
        case kExit:
        case kMenuExit:
            // An OK that also quits: the settings are saved before the program ends.
            values_.result = kOptionsQuit;
            controls.End(kOk);
            break;
        case kCancel:
            // Edits already made to values_ stay in the working copy; RunAdultOptionsDialog's
            // callback answers false for any end but kOk.
            controls.End(kCancel);
            break;
        case kMenuPrintSetup:
            actions_.PrinterSetup(values_);
            break;
        case kMenuAbout:
            actions_.ShowAbout(values_);
            break;
        case kMenuProgress:
            actions_.ShowProgress();
            break;
        default:
            // Language buttons are checked first; for example, id 262 sets languageChoice 2, the
            // second entry of titledata::kLanguages. Any other number goes to the title's groups,
            // whose false answer for an unknown id is ignored, so such a command changes nothing.
            if (id >= kAutomaticLanguage && id <= kLastLanguage) {
                values_.languageChoice = static_cast<int16_t>(id - kAutomaticLanguage);
            } else {
                TakeOnOffCommand(id, values_.switches);
            }
            break;
    }
}

void AdultOptionsDialog::OnSlider(IDialogControls& /*controls*/, int id, int position) {
    if (id != kVolumeSlider) return;
    // Each new position sets the volume and plays the preview at once, without waiting for OK.
    values_.volume = static_cast<int16_t>(SliderPositionToVolume(position));
    actions_.PreviewVolume(values_);
}

void SwitchOptionsDialog::OnStart(IDialogControls& controls) {
    CheckChoice(controls, kAutomaticProgression, kSwitchProgression, values_.progressionChoice);
    CheckOnOffGroups(controls, StoredOption::Dialog::SwitchOptions, values_.switches);
    // The scan rate is the slider's position itself, from 0 to kScanRateMaximum, with no
    // conversion.
    controls.SetSliderRange(kScanRateSlider, 0, kScanRateMaximum);
    controls.SetSliderPosition(kScanRateSlider, values_.scanRate);
    controls.Enable(kScanRateSlider, true);
}

void SwitchOptionsDialog::OnCommand(IDialogControls& controls, int id) {
    switch (id) {
        case kAutomaticProgression:
        case kSwitchProgression:
            controls.Enable(kScanRateSlider, true);
            break;
        case kOk:
            // Everything is read from the controls only at OK, so a cancel returns without
            // touching values_; progression is 1 only when the switch-activated button is checked.
            values_.scanRate = static_cast<int16_t>(controls.SliderPosition(kScanRateSlider));
            values_.progressionChoice = controls.IsChecked(kSwitchProgression) ? 1 : 0;
            ReadOnOffGroups(controls, StoredOption::Dialog::SwitchOptions, values_.switches);
            controls.End(kOk);
            break;
        case kCancel:
            controls.End(kCancel);
            break;
        default:
            break;
    }
}
