// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// RunAdultOptions: the adult options as the key handler runs them while the module
// is left. Fills the working values from a fresh copy of the general preferences
// (prefsCopy), lets the dialog edit them, and only when it ends with OK writes them
// back, saves the preference file and re-opens sound output so a new volume
// applies. "Exit" is an OK that also asks to quit: the settings are saved first and
// the helper program will be told the title was quit.

#include <cstdint>
#include <functional>

#include "shell/options/AdultOptionsModel.h"

class CVtrEngine;

// Runs the dialog over the working values; true when it ended with OK.
using OptionsDialogRun = std::function<bool(AdultOptionsValues& values)>;

// The answer: kOptionsGoOn or kOptionsQuit.
int16_t RunAdultOptions(CVtrEngine& engine, TitlePrefs& titlePrefs, const OptionsDialogRun& runDialog);

// What the dialog does as it starts: single-switch scanning off, every sound stopped.
void QuietForOptions(CVtrEngine& engine);

// The volume slider's preview: sound 575 of module 0 at `volume` percent, waited for
// until it ends or a click or key comes.
void PlayVolumePreview(CVtrEngine& engine, AdultOptionsValues& values);
