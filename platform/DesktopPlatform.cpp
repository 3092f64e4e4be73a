// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Platform.h"

#include "platform/audio/SdlWaveOut.h"
#include "platform/audio/ThreadPumpTimer.h"
#include "platform/fonts/FreeTypeFonts.h"
#include "platform/display/SdlDisplay.h"
#include "platform/events/SdlEvents.h"
#include "platform/windows/SdlMessageBox.h"
#include "platform/windows/SdlMainWindow.h"

namespace platform {

std::unique_ptr<Platform> MakeDesktopPlatform() {
    // Each service of the platform gets its desktop implementation; the display, main window and
    // event queue are wired together below.
    auto desktop = std::make_unique<Platform>();
    desktop->clock = std::make_unique<SystemClock>();
    desktop->cursor = std::make_unique<SdlCursor>();
    desktop->messageBox = std::make_unique<SdlMessageBox>();
    desktop->settings = std::make_unique<FileSettings>(SettingsLocationsFromEnvironment());
    desktop->drives = std::make_unique<MountDrives>();
    desktop->files = std::make_unique<DiskFileSystem>();
    desktop->windows = MakeXWindows();
    desktop->instanceLock = std::make_unique<FileInstanceLock>();
    desktop->waveOut = std::make_unique<SdlWaveOut>();
    desktop->pumpTimer = std::make_unique<ThreadPumpTimer>();
    desktop->fonts = std::make_unique<FreeTypeFontService>();
    desktop->printers = MakeCupsPrinters();
    desktop->helpViewer = MakeSpawnHelpViewer();
    auto display = std::make_unique<SdlDisplay>();
    // The main window takes the display by reference. Moving the unique_ptr into the platform
    // later does not move the object, so that reference stays valid while the platform owns both.
    auto mainWindow = std::make_unique<SdlMainWindow>(*display);
    auto events = std::make_unique<SdlEventQueue>();
    // Taken before mainWindow is moved, so the lambda keeps pointing at the same window, which the
    // platform owns from here on.
    IMainWindow* window = mainWindow.get();
    // Window pixel coordinates from the event queue are turned into view coordinates through the
    // main window's ToView.
    events->SetPointMapper([window](int x, int y) {
        Point view;
        window->ToView({x, y}, &view);
        return view;
    });
    desktop->display = std::move(display);
    desktop->mainWindow = std::move(mainWindow);
    desktop->events = std::move(events);
    return desktop;
}

}  // namespace platform
