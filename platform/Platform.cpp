// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Platform.h"

#include "platform/audio/HeadlessPumpTimer.h"
#include "platform/audio/HeadlessWaveOut.h"
#include "platform/clock/HeadlessClock.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/events/HeadlessEvents.h"
#include "platform/files/HeadlessDrives.h"
#include "platform/files/HeadlessFileSystem.h"
#include "platform/files/HeadlessSettings.h"
#include "platform/fonts/FreeTypeFonts.h"
#include "platform/help/HeadlessHelpViewer.h"
#include "platform/printers/HeadlessPrinters.h"
#include "platform/windows/HeadlessInstanceLock.h"
#include "platform/windows/HeadlessMainWindow.h"
#include "platform/windows/HeadlessMessageBox.h"
#include "platform/windows/HeadlessWindows.h"

namespace platform {

namespace {
// Moves the service into its slot and answers the concrete pointer for scripting.
template <class Interface, class Concrete>
Concrete* Install(std::unique_ptr<Interface>& slot, std::unique_ptr<Concrete> service) {
    // The pointer must be read before the move, because service is empty afterwards; raw then
    // stays valid only as long as the slot keeps owning the object.
    Concrete* raw = service.get();
    // The move converts unique_ptr<Concrete> to unique_ptr<Interface>, so Concrete must derive
    // from Interface.
    slot = std::move(service);
    return raw;
}
}  // namespace

// Fills each Platform slot with the owning pointer and each matching HeadlessPlatform field with a
// borrowed pointer to the same object; versionWord keeps its default.
std::unique_ptr<HeadlessPlatform> MakeHeadlessPlatform() {
    auto headless = std::make_unique<HeadlessPlatform>();
    // The clock is built first because the event queue, the file system and the wave device below
    // are all built from it.
    auto clock = std::make_unique<HeadlessClock>();
    auto messageBox = std::make_unique<HeadlessMessageBox>();
    headless->clock = clock.get();
    headless->messageBox = messageBox.get();
    headless->platform.clock = std::move(clock);
    headless->platform.messageBox = std::move(messageBox);
    // The queue keeps a reference to the clock the platform owns, so both must live together.
    auto events = std::make_unique<HeadlessEventQueue>(*headless->clock);
    auto cursor = std::make_unique<HeadlessCursor>();
    headless->events = events.get();
    headless->cursor = cursor.get();
    headless->platform.events = std::move(events);
    headless->platform.cursor = std::move(cursor);
    auto mainWindow = std::make_unique<HeadlessMainWindow>();
    headless->mainWindow = mainWindow.get();
    headless->platform.mainWindow = std::move(mainWindow);
    // From here Install does the take-pointer-then-move steps in one call.
    headless->settings = Install(headless->platform.settings, std::make_unique<HeadlessSettings>());
    headless->drives = Install(headless->platform.drives, std::make_unique<HeadlessDrives>());
    // The file system takes the clock by pointer, where the queue and wave device take a
    // reference.
    headless->files = Install(headless->platform.files, std::make_unique<HeadlessFileSystem>(headless->clock));
    headless->windows = Install(headless->platform.windows, std::make_unique<HeadlessWindows>());
    headless->instanceLock = Install(headless->platform.instanceLock, std::make_unique<HeadlessInstanceLock>());
    // The wave device reads this clock on every call to decide how much has played.
    auto waveOut = std::make_unique<HeadlessWaveOut>(*headless->clock);
    auto pumpTimer = std::make_unique<HeadlessPumpTimer>();
    headless->waveOut = waveOut.get();
    headless->pumpTimer = pumpTimer.get();
    headless->platform.waveOut = std::move(waveOut);
    headless->platform.pumpTimer = std::move(pumpTimer);
    auto display = std::make_unique<HeadlessDisplay>();
    headless->display = display.get();
    headless->platform.display = std::move(display);
    // FreeTypeFontService is the desktop's font service, used here as well.
    auto fonts = std::make_unique<FreeTypeFontService>();
    headless->fonts = fonts.get();
    headless->platform.fonts = std::move(fonts);
    headless->printers = Install(headless->platform.printers, std::make_unique<HeadlessPrinters>());
    headless->helpViewer = Install(headless->platform.helpViewer, std::make_unique<HeadlessHelpViewer>());
    // Everything is owned through headless->platform, so the borrowed pointers are valid as long
    // as the returned object is and its slots are not replaced.
    return headless;
}

}  // namespace platform
