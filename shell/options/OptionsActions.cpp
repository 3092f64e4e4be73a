// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/options/OptionsActions.h"

#include "dialog/ModalDialog.h"
#include "engine/VtrEngine.h"
#include "platform/Platform.h"
#include "shell/options/AboutBox.h"
#include "shell/options/AdultOptions.h"
#include "shell/options/HelpFile.h"
#include "shell/options/OptionsTemplates.h"
#include "shell/options/ProgressDialog.h"

void EngineOptionsActions::PreviewVolume(AdultOptionsValues& values) { PlayVolumePreview(engine_, values); }

void EngineOptionsActions::ShowHelp() { OpenHelpFile(engine_); }

// With no printer service, the command does nothing and values.printer stays as it was.
void EngineOptionsActions::PrinterSetup(AdultOptionsValues& values) {
    if (platform::IPrinters* printers = engine_.Platform().printers.get())
        RunPrinterSetup(*printers, values.printer, run_);
}

void EngineOptionsActions::ShowAbout(const AdultOptionsValues& values) {
    RunAboutBox(engine_, values.aboutPicture, run_);
}

void EngineOptionsActions::ShowProgress() { RunProgressDialog(engine_, run_); }

bool EngineOptionsActions::RunSwitchOptions(AdultOptionsValues& values) {
    // The sub-dialog edits a copy, so a cancel leaves values untouched; on OK only the scan rate,
    // progression and switches are taken back, and whatever else the copy holds is dropped.
    AdultOptionsValues edited = values;
    SwitchOptionsDialog dialog(edited);
    if (run_(SwitchOptionsTemplate(), dialog) != options_id::kOk) return false;
    values.scanRate = edited.scanRate;
    values.progressionChoice = edited.progressionChoice;
    values.switches = edited.switches;  // the sub-dialog changes only its own groups'
    return true;
}

int16_t RunAdultOptionsDialog(CVtrEngine& engine, TitlePrefs& titlePrefs, const DialogRunner& run) {
    // One actions object serves the whole run and hands its sub-dialogs to the same run; the
    // callback shows dialog 206 over the values it is given and answers whether it ended with OK.
    EngineOptionsActions actions(engine, run);
    return RunAdultOptions(engine, titlePrefs, [&](AdultOptionsValues& values) {
        AdultOptionsDialog dialog(values, actions);
        return run(AdultOptionsTemplate(), dialog) == options_id::kOk;
    });
}

int16_t RunAdultOptionsDialog(CVtrEngine& engine, TitlePrefs& titlePrefs) {
    // Every dialog of the run, the sub-dialogs included, goes through RunDialog with the engine's
    // dialog services.
    return RunAdultOptionsDialog(engine, titlePrefs, [&engine](const DialogTemplate& dialog, IDialogOwner& owner) {
        return RunDialog(dialog, owner, EngineDialogServices(engine));
    });
}
