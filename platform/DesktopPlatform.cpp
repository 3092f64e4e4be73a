#include "platform/Platform.h"

#include "platform/HeadlessMessageBox.h"
#include "platform/SdlDisplay.h"

namespace platform {

std::unique_ptr<Platform> MakeDesktopPlatform() {
    auto desktop = std::make_unique<Platform>();
    desktop->clock = std::make_unique<SystemClock>();
    // Desktop message boxes come with the window layer; until then boxes answer
    // their safe choice.
    desktop->messageBox = std::make_unique<HeadlessMessageBox>();
    desktop->display = std::make_unique<SdlDisplay>();
    return desktop;
}

}  // namespace platform
