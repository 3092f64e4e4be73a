// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the adult options' commands do in the running program: the volume preview
// through the engine's sound, help through the platform's viewer, the printer set-up
// over the platform's printer list, the about box, the child's progress and the
// single-switch sub-dialog
// through the dialog runner.

#include "shell/options/OptionsDialog.h"
#include "shell/options/PrinterSetup.h"

class CVtrEngine;

class EngineOptionsActions final : public IOptionsActions {
public:
    EngineOptionsActions(CVtrEngine& engine, DialogRunner run) : engine_(engine), run_(std::move(run)) {}
    void PreviewVolume(AdultOptionsValues& values) override;
    void ShowHelp() override;
    void PrinterSetup(AdultOptionsValues& values) override;
    void ShowAbout(const AdultOptionsValues& values) override;
    bool RunSwitchOptions(AdultOptionsValues& values) override;
    void ShowProgress() override;

private:
    CVtrEngine& engine_;
    DialogRunner run_;
};

// The whole adult options as the title runs them: dialog 206 on the engine's
// screen through `run`, then the write-back; the answer is RunAdultOptions's.
int16_t RunAdultOptionsDialog(CVtrEngine& engine, TitlePrefs& titlePrefs, const DialogRunner& run);
// The same with the dialog toolkit on the engine's screen.
int16_t RunAdultOptionsDialog(CVtrEngine& engine, TitlePrefs& titlePrefs);
