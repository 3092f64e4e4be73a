#include "platform/Platform.h"

#include "platform/HeadlessDisplay.h"
#include "platform/HeadlessMessageBox.h"

namespace platform {

std::unique_ptr<HeadlessPlatform> MakeHeadlessPlatform() {
    auto headless = std::make_unique<HeadlessPlatform>();
    auto clock = std::make_unique<HeadlessClock>();
    auto messageBox = std::make_unique<HeadlessMessageBox>();
    headless->clock = clock.get();
    headless->messageBox = messageBox.get();
    headless->platform.clock = std::move(clock);
    headless->platform.messageBox = std::move(messageBox);
    auto display = std::make_unique<HeadlessDisplay>();
    headless->display = display.get();
    headless->platform.display = std::move(display);
    return headless;
}

}  // namespace platform
