// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/options/AdultOptions.h"

#include "engine/Preferences.h"
#include "engine/VtrEngine.h"
#include "platform/Platform.h"

namespace {

constexpr int kPreviewSound = 575;  // an item of module 0: an absolute number

// The engine's fields that the adult options read and write, in one place.
GeneralPrefs& StoredPrefs(CVtrEngine& engine) { return engine.preferences.prefs; }
GeneralPrefs& PrefsCopy(CVtrEngine& engine) { return engine.preferences.prefsCopy; }
void SetHelperQuitFlag(CVtrEngine& engine) { engine.helperQuitFlag = true; }

void SaveAndApply(CVtrEngine& engine, const AdultOptionsValues& values, TitlePrefs& titlePrefs) {
    WriteBack(values, PrefsCopy(engine), titlePrefs);
    StoredPrefs(engine) = PrefsCopy(engine);
    KeepRunOptions(engine);
    if (!SavePreferences(engine) && engine.Platform().messageBox) {
        engine.Platform().messageBox->Show(engine.GetTitleText(),
                                           "The settings could not be saved. They apply until the program ends.",
                                           platform::MbButtons::Ok, platform::MbIcon::Exclamation);
    }
}

// What the screen showed before the dialog, at once: the view black, as the key
// handler left it, until the module is entered again.
void RepaintMainWindow(CVtrEngine& engine) {
    platform::IDisplay* view = engine.Platform().display.get();
    if (!view || !engine.Platform().mainWindow) return;
    view->FillRect(engine.ScreenRect(), 0);
    view->Flush();
}

}  // namespace

void QuietForOptions(CVtrEngine& engine) {
    if (engine.ScanningOn()) engine.ToggleScanning();
    engine.StopAllSounds();
}

void PlayVolumePreview(CVtrEngine& engine, AdultOptionsValues& values) {
    values.volumePreviewed = true;
    // The wait hands its messages to the program underneath the dialog; as a busy
    // section its keys are not taken as the program's own (Ctrl+Q would quit with the
    // dialog still open, Ctrl+Shift+A would open a second one). A click or key still
    // ends the wait.
    engine.BeginBusy();
    engine.PlaySoundAndWait(kPreviewSound, values.volume);
    engine.EndBusy();
}

int16_t RunAdultOptions(CVtrEngine& engine, TitlePrefs& titlePrefs, const OptionsDialogRun& runDialog) {
    PrefsCopy(engine) = StoredPrefs(engine);
    AdultOptionsValues values = FillWorkingValues(PrefsCopy(engine), engine.GetGradeCode(), titlePrefs);
    QuietForOptions(engine);
    const bool ok = runDialog(values);
    if (ok) SaveAndApply(engine, values, titlePrefs);
    // A cancelled preview leaves its volume on the output: re-opening puts the
    // stored one back, as OK does with the new one.
    if ((ok || values.volumePreviewed) && !engine.LegacyHost()) engine.OpenSoundOutput();
    if (values.result == kOptionsQuit) SetHelperQuitFlag(engine);
    if (values.result == kOptionsGoOn) RepaintMainWindow(engine);
    return values.result;
}
