// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM (a session manager's, or the launcher passing its own on) and SIGINT reach
// the desktop program as close requests in its event queue, so they are handled like
// the window's close button: remembered while a handler runs, acted on after it.
// Without that the signal would end the program at once, its preferences unsaved.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "platform/events/SdlEvents.h"

namespace {

std::optional<platform::Event> CloseRequest(platform::SdlEventQueue& queue) {
    for (int i = 0; i < 50; ++i) {
        if (auto close = queue.Remove(platform::KindOf(platform::EventType::Close))) return close;
        queue.Wait(10);
    }
    return std::nullopt;
}

class SdlCloseRequest : public ::testing::TestWithParam<int> {};

TEST_P(SdlCloseRequest, TheSignalIsACloseRequest) {
    // Not even an environment that asks SDL to leave the signals alone changes it.
    ::setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
    platform::SdlEventQueue queue;
    ASSERT_EQ(std::raise(GetParam()), 0);
    EXPECT_TRUE(CloseRequest(queue).has_value());
    ::unsetenv("SDL_NO_SIGNAL_HANDLERS");
}

INSTANTIATE_TEST_SUITE_P(Signals, SdlCloseRequest, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return info.param == SIGTERM ? "SIGTERM" : "SIGINT"; });

}  // namespace
