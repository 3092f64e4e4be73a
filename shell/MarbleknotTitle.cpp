// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MarbleknotTitle.h"

#include <cstring>

#include "activity/ActivityModule.h"
#include "activity/WalkTrace.h"
#include "engine/ModuleHandlers.h"
#include "base/Cp1252.h"
#include "graphics/Exceptions.h"
#include "engine/Preferences.h"
#include "platform/Platform.h"
#include "shell/options/ProgressSetup.h"
#include "shell/options/OptionsActions.h"

namespace {

// The "caption" event: the sound as the activity numbers it, and its words as UTF-8.
void TraceCaption(int number, const std::string& text) {
    const std::string words = base::Cp1252ToUtf8(text);
    TraceEvent("caption", {{"sound", number % 1000}, {"text", words.c_str()}});
}

}  // namespace

CMarbleknotTitle::CMarbleknotTitle(platform::Platform& platform, std::string commandLine)
    : CVtrEngine(platform, std::move(commandLine)) {
    platform::IWindows& windows = *platform.windows;
    bool preschool = std::strcmp(GetGradeCode(), "RirEzid") == 0;
    helperWindow = windows.FindByClass(preschool ? "QuorinPSHelper" : "QuorinKHelper");
    // Only a start by the helper program ("/LM") is reported back to it.
    if (!HasSwitch("/LM")) helperWindow = 0;
    captionText = GetTitleText() + " Marbleknot";
    helperNotified = false;
    helperQuitFlag = false;
    SetMediaGuard(&mediaGuard);
    captionShown = TraceCaption;
}

CMarbleknotTitle::~CMarbleknotTitle() {
    // A media prompt cancelled while shutting down must not escape a destructor; the
    // program is ending anyway.
    try {
        EngineShutdown();
    } catch (const CVtrExceptionBase&) {
    }
    // The record is a member of this class: nothing may reach it from now on.
    calls.progress = nullptr;
    // The guard is a member of this class; the resource files outlive it.
    SetMediaGuard(nullptr);
}

bool CMarbleknotTitle::FindResourceFolder() { return SearchResourceFolder(*this, mediaGuard); }

void CMarbleknotTitle::ApplyStartupPrefs() {
    preferences.prefsCopy = preferences.prefs;
    if (!progressLog) {
        progressLog = keepProgress ? OpenProgressLog(*this) : UnwrittenProgressLog(*this);
        calls.progress = progressLog.get();
    }
}

void CMarbleknotTitle::NotifyHelperOnce() {
    if (!helperWindow || helperNotified) return;
    Platform().windows->Post(helperWindow, kHelperMessage, 1, 1);
    helperNotified = true;
}

// Module 4, the activity, is the one module the title can play.
const ModuleHandlers* CMarbleknotTitle::GetModuleHandlers(int module) {
    return module == GetHomeModule() ? &ActivityHandlers() : nullptr;
}

void CMarbleknotTitle::Quit() {
    if (preferences.prefsLoaded) SavePreferences(*this);
    if (helperWindow) {
        Platform().windows->Post(helperWindow, kHelperMessage, 1, helperQuitFlag);
        helperNotified = true;
    }
    // The close request for the main window; the window's close then ends the program.
    closeRequested = true;
    Platform().events->Post(platform::Event{platform::EventType::Close});
}

int16_t CMarbleknotTitle::RunAdultOptions() { return RunAdultOptionsDialog(*this, titlePrefs); }

void* CMarbleknotTitle::GetTitlePrefs(size_t* size) {
    if (size) *size = titlePrefs.bytes.size();
    return titlePrefs.bytes.data();
}

void CMarbleknotTitle::OnTitlePrefsLoaded() { titlePrefs = ClampTitlePrefs(titlePrefs); }

void CMarbleknotTitle::GetScreenSize(int32_t* width, int32_t* height) {
    if (width) *width = 640;
    if (height) *height = 480;
}
