#include "platform/Platform.h"

#include "platform/SdlEvents.h"
#include "platform/SdlMessageBox.h"
#include "platform/SdlDisplay.h"

namespace platform {

std::unique_ptr<Platform> MakeDesktopPlatform() {
    auto desktop = std::make_unique<Platform>();
    desktop->clock = std::make_unique<SystemClock>();
    desktop->events = std::make_unique<SdlEventQueue>();
    desktop->cursor = std::make_unique<SdlCursor>();
    desktop->messageBox = std::make_unique<SdlMessageBox>();
    desktop->settings = std::make_unique<FileSettings>(SettingsLocationsFromEnvironment());
    desktop->drives = std::make_unique<MountDrives>();
    desktop->files = std::make_unique<DiskFileSystem>();
    desktop->windows = MakeXWindows();
    desktop->instanceLock = std::make_unique<FileInstanceLock>();
    desktop->display = std::make_unique<SdlDisplay>();
    return desktop;
}

}  // namespace platform
