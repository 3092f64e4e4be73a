#include "platform/Platform.h"

#include "platform/HeadlessDisplay.h"
#include "platform/HeadlessMessageBox.h"
#include "platform/HeadlessPumpTimer.h"
#include "platform/HeadlessWaveOut.h"

namespace platform {

std::unique_ptr<HeadlessPlatform> MakeHeadlessPlatform() {
    auto headless = std::make_unique<HeadlessPlatform>();
    auto clock = std::make_unique<HeadlessClock>();
    auto messageBox = std::make_unique<HeadlessMessageBox>();
    headless->clock = clock.get();
    headless->messageBox = messageBox.get();
    headless->platform.clock = std::move(clock);
    headless->platform.messageBox = std::move(messageBox);
    auto waveOut = std::make_unique<HeadlessWaveOut>(*headless->clock);
    auto pumpTimer = std::make_unique<HeadlessPumpTimer>();
    headless->waveOut = waveOut.get();
    headless->pumpTimer = pumpTimer.get();
    headless->platform.waveOut = std::move(waveOut);
    headless->platform.pumpTimer = std::move(pumpTimer);
    auto display = std::make_unique<HeadlessDisplay>();
    headless->display = display.get();
    headless->platform.display = std::move(display);
    return headless;
}

}  // namespace platform
