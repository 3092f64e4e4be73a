/*
 * A title built on the engine, with fixed answers. Its caption is the title text followed by "
 * Marbleknot", and its screen is 640 by 480. No module has handlers, the options dialog answers 1
 * at once, and quitting only sets the close request. The destructor shuts the engine down.
 */
#include "engine/MarbleknotTitle.h"

CMarbleknotTitle::CMarbleknotTitle(platform::Platform& platform, std::string commandLine)
    : CVtrEngine(platform, std::move(commandLine)) {
    captionText = GetTitleText() + " Marbleknot";
    helperNotified = 0;
    helperQuitFlag = 0;
}

CMarbleknotTitle::~CMarbleknotTitle() { EngineShutdown(); }

void CMarbleknotTitle::ApplyStartupPrefs() {}

void CMarbleknotTitle::NotifyHelperOnce() {
    // Nothing to tell without a helper window; finding one needs the window service.
}

const ModuleHandlers* CMarbleknotTitle::GetModuleHandlers(int /*module*/) { return nullptr; }

void CMarbleknotTitle::Quit() { closeRequested = 1; }

int16_t CMarbleknotTitle::RunAdultOptions() { return 1; }

// Hands out the title's preference bytes in place. A null size pointer is allowed.
void* CMarbleknotTitle::GetTitlePrefs(size_t* size) {
    if (size) *size = titlePrefs.size();
    return titlePrefs.data();
}

void CMarbleknotTitle::GetScreenSize(int32_t* width, int32_t* height) {
    if (width) *width = 640;
    if (height) *height = 480;
}
