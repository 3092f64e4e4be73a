// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/options/AdultOptionsModel.h"

#include <cstring>

namespace {

// numerator / denominator rounded to the nearest integer, halves away from zero
// (denominator > 0).
int RoundedQuotient(int numerator, int denominator) {
    // Negative numerators are folded onto the positive case, so halves round away from zero on
    // both sides: -5/2 gives -3.
    if (numerator < 0) return -RoundedQuotient(-numerator, denominator);
    // (2n + d) / (2d) is n/d plus one half, truncated. For example, 7/2 gives 16/4 = 4, and 5/3
    // gives 13/6 = 2.
    return (numerator * 2 + denominator) / (2 * denominator);
}

// A stored flag of 0 is choice 1, and any other flag is choice 0. FlagOf reverses this, so a
// stored flag of 5 comes back as 1.
int16_t ChoiceOf(int32_t flag) { return flag == 0 ? 1 : 0; }
int32_t FlagOf(int16_t choice) { return choice == 0 ? 1 : 0; }

// A hidden print button gives choice 2 whatever colourPrint holds. Otherwise choice 0 means colour
// printing and choice 1 means no colour.
int16_t PrintChoiceOf(const GeneralPrefs& prefs) {
    if (prefs.showPrintButton == 0) return 2;
    return prefs.colourPrint == 0 ? 1 : 0;
}

// showPrintButton, colourPrint and the title's print mode of each printing choice.
struct PrintSetting {
    int32_t showPrintButton;
    int32_t colourPrint;
    int16_t printMode;
};

// Any choice other than 0 or 1 hides the button. Only choice 0 sets print mode 1.
PrintSetting PrintSettingOf(int16_t printChoice) {
    switch (printChoice) {
        case 0: return {1, 1, 1};
        case 1: return {1, 0, 2};
        default: return {0, 0, 2};
    }
}

bool ShownAsGroup(const StoredOption& option) { return option.dialog != StoredOption::Dialog::None; }

// Rows not shown as a group stay zero from the value-initialisation.
OnOffSettings ReadSwitches(const PrefsBlocks& blocks) {
    OnOffSettings settings{};
    for (size_t row = 0; row < kStoredOptions.size(); ++row) {
        if (ShownAsGroup(kStoredOptions[row])) settings[row] = kStoredOptions[row].InRange(kStoredOptions[row].get(blocks));
    }
    return settings;
}

void WriteSwitches(const OnOffSettings& settings, const PrefsBlocks& blocks) {
    for (size_t row = 0; row < kStoredOptions.size(); ++row) {
        // Rows not shown as a group are left as they are in the blocks.
        if (ShownAsGroup(kStoredOptions[row])) kStoredOptions[row].set(blocks, kStoredOptions[row].InRange(settings[row]));
    }
}

}  // namespace

AdultOptionsValues FillWorkingValues(const GeneralPrefs& prefs, const char* gradeCode, const TitlePrefs& titlePrefs) {
    AdultOptionsValues values;
    values.printChoice = PrintChoiceOf(prefs);
    values.switchChoice = ChoiceOf(prefs.switchInput);
    values.progressionChoice = ChoiceOf(prefs.autoProgression);
    values.scanRate = prefs.scanRate;
    values.volumeChoice = prefs.customVolume != 0 ? 1 : 0;
    values.volume = static_cast<int16_t>(prefs.volume);
    values.exitChoice = ChoiceOf(prefs.showExitButton);
    // The reads go through copies, so the const inputs are never handed to the blocks.
    GeneralPrefs general = prefs;
    TitlePrefs title = titlePrefs;
    values.switches = ReadSwitches({&general, &title});
    values.languageChoice = static_cast<int16_t>(StoredOptionNamed("language").get({&general, &title}));
    values.printer = {prefs.printerMode, prefs.printerDriver, prefs.printerDevice, prefs.printerPort};
    values.result = kOptionsGoOn;
    // A null gradeCode picks picture 101.
    values.aboutPicture = gradeCode && std::strcmp(gradeCode, "RirEzid") == 0 ? 100 : 101;
    return values;
}

void WriteBack(const AdultOptionsValues& values, GeneralPrefs& prefs, TitlePrefs& titlePrefs) {
    const PrintSetting print = PrintSettingOf(values.printChoice);
    prefs.showPrintButton = print.showPrintButton;
    prefs.colourPrint = print.colourPrint;
    titlePrefs.SetPrintMode(print.printMode);
    WriteSwitches(values.switches, {&prefs, &titlePrefs});
    StoredOptionNamed("language").set({&prefs, &titlePrefs}, values.languageChoice);
    // playIntro is set to 1 on every write-back, whatever it held before.
    prefs.playIntro = 1;
    prefs.switchInput = FlagOf(values.switchChoice);
    prefs.autoProgression = FlagOf(values.progressionChoice);
    prefs.scanRate = values.scanRate;
    // Any volumeChoice other than 1 clears customVolume.
    prefs.customVolume = values.volumeChoice == 1 ? 1 : 0;
    prefs.volume = values.volume;
    prefs.showExitButton = FlagOf(values.exitChoice);
    prefs.printerMode = values.printer.mode;
    prefs.printerDriver = values.printer.driver;
    prefs.printerDevice = values.printer.device;
    prefs.printerPort = values.printer.port;
}

// Both conversions round to the nearest value instead of truncating, so a value near a step
// boundary goes to the closer step.
int VolumeToSliderPosition(int volume) { return RoundedQuotient(volume * kVolumeSteps, kVolumeMaximum); }

int SliderPositionToVolume(int position) { return RoundedQuotient(position * kVolumeMaximum, kVolumeSteps); }
