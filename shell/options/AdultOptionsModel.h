// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The adult options dialog's working values: filled from the general preferences
// when the dialog opens, edited by its controls, written back only when it ends with
// OK. Pure data work, no drawing and no engine.

#include <array>
#include <cstdint>
#include <string>

#include "resources/PrefsFormat.h"
#include "resources/StoredOptions.h"

// The title's options that the dialogs show as groups of their own, by their row
// of kStoredOptions (resources/StoredOptions.h): the value (a switch 1 for on).
// The rows that name no dialog stay 0.
using OnOffSettings = std::array<int32_t, kStoredOptions.size()>;

// The printer the printer set-up chose, as the preference file keeps it.
struct PrinterFields {
    std::array<uint8_t, GeneralPrefs::kPrinterModeSize> mode{};
    std::string driver;
    std::string device;
    std::string port;
    bool operator==(const PrinterFields&) const = default;
};

struct AdultOptionsValues {
    int16_t exitChoice = 0;         // 0 "Allow Exit", 1 "No Exit"
    int16_t printChoice = 0;        // 0 colour, 1 colouring book, 2 "Off"
    int16_t switchChoice = 1;       // 0 "On", 1 "Off"
    int16_t progressionChoice = 0;  // 0 automatic, 1 switch activated
    int16_t scanRate = 4;
    int16_t volumeChoice = 0;  // 0 "Use Default Volume", 1 the custom volume
    int16_t volume = 0;        // percent
    // 0 the computer's language, i the i-th of titledata::kLanguages (the stored
    // "language" option's value).
    int16_t languageChoice = 0;
    OnOffSettings switches{};
    PrinterFields printer;
    int aboutPicture = 101;
    int16_t result = 1;  // 1 go on with the module, 2 quit
    // Set once the volume preview changed the output's volume, which then has to be
    // put back even when the dialog is cancelled.
    bool volumePreviewed = false;
    bool operator==(const AdultOptionsValues&) const = default;
};

inline constexpr int16_t kOptionsGoOn = 1;
inline constexpr int16_t kOptionsQuit = 2;
// The volume slider's positions; the scan-rate slider's ends and the volume's
// are the stored options' ranges.
inline constexpr int kVolumeSteps = 7;
inline constexpr int kScanRateMaximum = StoredOptionNamed("scan-rate").high;
inline constexpr int kVolumeMaximum = StoredOptionNamed("volume").high;

// gradeCode picks the about box's picture: 100 for the pre-school grade "RirEzid".
// The switches come from their blocks, as the stored options read them.
AdultOptionsValues FillWorkingValues(const GeneralPrefs& prefs, const char* gradeCode,
                                     const TitlePrefs& titlePrefs = TitlePrefs{});
// The values of a dialog ended with OK, into the preference blocks; playIntro is set
// again, the title block gets the print mode (1 colour, 2 otherwise) and every
// switch goes back to its block.
void WriteBack(const AdultOptionsValues& values, GeneralPrefs& prefs, TitlePrefs& titlePrefs);

// Volume percent <-> volume slider position (0..7), rounded to the nearest, halves
// away from zero.
int VolumeToSliderPosition(int volume);
int SliderPositionToVolume(int position);
