#include "platform/Platform.h"

#include "platform/HeadlessMessageBox.h"
#include "platform/SdlWaveOut.h"
#include "platform/ThreadPumpTimer.h"

namespace platform {

std::unique_ptr<Platform> MakeDesktopPlatform() {
    auto desktop = std::make_unique<Platform>();
    desktop->clock = std::make_unique<SystemClock>();
    // Desktop message boxes come with the window layer; until then boxes answer
    // their safe choice.
    desktop->messageBox = std::make_unique<HeadlessMessageBox>();
    desktop->waveOut = std::make_unique<SdlWaveOut>();
    desktop->pumpTimer = std::make_unique<ThreadPumpTimer>();
    return desktop;
}

}  // namespace platform
