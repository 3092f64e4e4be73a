#include "platform/Platform.h"

#include "platform/HeadlessMessageBox.h"
#include "platform/SdlEvents.h"

namespace platform {

std::unique_ptr<Platform> MakeDesktopPlatform() {
    auto desktop = std::make_unique<Platform>();
    desktop->clock = std::make_unique<SystemClock>();
    // Desktop message boxes come with the window layer; until then boxes answer
    // their safe choice.
    desktop->messageBox = std::make_unique<HeadlessMessageBox>();
    desktop->events = std::make_unique<SdlEventQueue>();
    desktop->cursor = std::make_unique<SdlCursor>();
    return desktop;
}

}  // namespace platform
