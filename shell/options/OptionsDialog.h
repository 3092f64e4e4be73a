// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The handlers of the "Adult Options" dialog (206, menu 230) and its "Single Switch
// Input Options" sub-dialog (222) over the working values. What a command does
// beyond the values (the preview sound, help, printer set-up, about box, the
// sub-dialog's run) goes to the dialog's actions.

#include "shell/options/AdultOptionsModel.h"
#include "dialog/DialogControls.h"

// Control and command numbers of the dialogs; the title's switches' groups are
// numbered from kFirstOnOffId (OnOffGroups.h).
namespace options_id {
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kHelp = 220;
inline constexpr int kExit = 1035;
inline constexpr int kVolumeIcon = 1000;
inline constexpr int kDefaultVolume = 207;
inline constexpr int kCustomVolume = 208;
inline constexpr int kVolumeSlider = 209;
inline constexpr int kColourPrint = 211;
inline constexpr int kColouringBook = 212;
inline constexpr int kPrintOff = 213;
inline constexpr int kSwitchOn = 214;
inline constexpr int kSwitchOff = 215;
inline constexpr int kSwitchOptions = 216;
inline constexpr int kAllowExit = 217;
inline constexpr int kNoExit = 218;
inline constexpr int kAutomaticProgression = 223;
inline constexpr int kSwitchProgression = 224;
inline constexpr int kScanRateSlider = 225;
// The language group: "Automatic" (the computer's language), then each language of
// titledata::kLanguages in its order; the stored "language" value is the offset
// from kAutomaticLanguage.
inline constexpr int kAutomaticLanguage = 260;
inline constexpr int kLastLanguage = kAutomaticLanguage + StoredOptionNamed("language").high;
inline constexpr int kMenuPrintSetup = 32776;
inline constexpr int kMenuReturn = 32777;
inline constexpr int kMenuExit = 32778;
inline constexpr int kMenuContents = 32779;
inline constexpr int kMenuAbout = 32780;
inline constexpr int kMenuProgress = 32781;
}  // namespace options_id

// What the dialog's commands do outside the working values.
class IOptionsActions {
public:
    virtual ~IOptionsActions() = default;
    // Sound 575 at values.volume, waited for.
    virtual void PreviewVolume(AdultOptionsValues& values) = 0;
    virtual void ShowHelp() = 0;
    virtual void PrinterSetup(AdultOptionsValues& values) = 0;
    virtual void ShowAbout(const AdultOptionsValues& values) = 0;
    // Runs the sub-dialog over a copy of the values; true when it ended with OK.
    virtual bool RunSwitchOptions(AdultOptionsValues& values) = 0;
    // The current child's progress, read only.
    virtual void ShowProgress() {}
};

class AdultOptionsDialog final : public IDialogOwner {
public:
    AdultOptionsDialog(AdultOptionsValues& values, IOptionsActions& actions) : values_(values), actions_(actions) {}
    void OnStart(IDialogControls& controls) override;
    // Push buttons and radio buttons; menu commands take the same way.
    void OnCommand(IDialogControls& controls, int id) override;
    void OnMenu(IDialogControls& controls, int id) override { OnCommand(controls, id); }
    // The volume slider's notification of a new position.
    void OnSlider(IDialogControls& controls, int id, int position) override;

private:
    AdultOptionsValues& values_;
    IOptionsActions& actions_;
};

class SwitchOptionsDialog final : public IDialogOwner {
public:
    // values: scanRate, progressionChoice and the switches of its groups change only
    // when the dialog ends with OK.
    explicit SwitchOptionsDialog(AdultOptionsValues& values) : values_(values) {}
    void OnStart(IDialogControls& controls) override;
    void OnCommand(IDialogControls& controls, int id) override;

private:
    AdultOptionsValues& values_;
};
