// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The set of platform services the engine uses, chosen once at start-up: the
// desktop implementations for the real program, the headless ones for tests,
// benchmarks and tools. Engine code reaches the platform only through this.

#include <cstdint>
#include <memory>

#include "platform/audio/PumpTimer.h"
#include "platform/audio/WaveOut.h"
#include "platform/clock/Clock.h"
#include "platform/display/Display.h"
#include "platform/events/Events.h"
#include "platform/files/Drives.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Settings.h"
#include "platform/fonts/Fonts.h"
#include "platform/help/HelpViewer.h"
#include "platform/printers/Printers.h"
#include "platform/windows/InstanceLock.h"
#include "platform/windows/MainWindow.h"
#include "platform/windows/MessageBox.h"
#include "platform/windows/Windows.h"

namespace platform {

// The version word that the title once read from its host. Bit 15 of the upper half
// marks the old non-NT family; the low byte is the major version. Linux reports a
// current NT-like host, so the legacy behaviour stays off unless a test asks for it.
constexpr uint32_t kLinuxVersionWord = 0x00000006;

struct Platform {
    std::unique_ptr<IClock> clock;
    std::unique_ptr<IMessageBox> messageBox;
    std::unique_ptr<IEventQueue> events;
    std::unique_ptr<ICursor> cursor;
    std::unique_ptr<IMainWindow> mainWindow;
    std::unique_ptr<ISettings> settings;
    std::unique_ptr<IDrives> drives;
    std::unique_ptr<IFileSystem> files;
    std::unique_ptr<IWindows> windows;
    std::unique_ptr<IInstanceLock> instanceLock;
    std::unique_ptr<IWaveOut> waveOut;
    std::unique_ptr<IPumpTimer> pumpTimer;
    std::unique_ptr<IDisplay> display;
    std::unique_ptr<IFontService> fonts;
    std::unique_ptr<IPrinters> printers;
    std::unique_ptr<IHelpViewer> helpViewer;
    uint32_t versionWord = kLinuxVersionWord;
};

class HeadlessClock;
class HeadlessMessageBox;
class HeadlessEventQueue;
class HeadlessCursor;
class HeadlessMainWindow;
class HeadlessSettings;
class HeadlessDrives;
class HeadlessFileSystem;
class HeadlessWindows;
class HeadlessInstanceLock;
class HeadlessWaveOut;
class HeadlessPumpTimer;
class HeadlessDisplay;
class FreeTypeFontService;
class HeadlessPrinters;
class HeadlessHelpViewer;

// The headless twin with direct access to its parts, for scripting.
struct HeadlessPlatform {
    Platform platform;
    HeadlessClock* clock = nullptr;
    HeadlessMessageBox* messageBox = nullptr;
    HeadlessEventQueue* events = nullptr;
    HeadlessCursor* cursor = nullptr;
    HeadlessMainWindow* mainWindow = nullptr;
    HeadlessSettings* settings = nullptr;
    HeadlessDrives* drives = nullptr;
    HeadlessFileSystem* files = nullptr;
    HeadlessWindows* windows = nullptr;
    HeadlessInstanceLock* instanceLock = nullptr;
    HeadlessWaveOut* waveOut = nullptr;
    HeadlessPumpTimer* pumpTimer = nullptr;
    HeadlessDisplay* display = nullptr;
    FreeTypeFontService* fonts = nullptr;  // the desktop's own: it needs no display
    HeadlessPrinters* printers = nullptr;
    HeadlessHelpViewer* helpViewer = nullptr;
};

std::unique_ptr<HeadlessPlatform> MakeHeadlessPlatform();
std::unique_ptr<Platform> MakeDesktopPlatform();

}  // namespace platform
