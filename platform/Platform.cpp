#include "platform/Platform.h"

#include "platform/HeadlessEvents.h"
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
    auto events = std::make_unique<HeadlessEventQueue>(*headless->clock);
    auto cursor = std::make_unique<HeadlessCursor>();
    headless->events = events.get();
    headless->cursor = cursor.get();
    headless->platform.events = std::move(events);
    headless->platform.cursor = std::move(cursor);
    return headless;
}

}  // namespace platform
