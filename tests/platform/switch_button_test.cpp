// SPDX-License-Identifier: GPL-3.0-or-later
// Game-controller buttons reach the program as the switch key.

#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/events/Keys.h"
#include "platform/events/SdlEvents.h"

namespace {

// Scripts refer to keys by name, and "Button" must resolve to the switch key.
TEST(SwitchButton, HasAScriptName) {
    auto key = platform::vk::FromName("Button");
    ASSERT_TRUE(key);
    EXPECT_EQ(*key, platform::vk::SwitchButton);
}

class SdlSwitchButton : public ::testing::Test {
protected:
    // Builds a raw SDL event for device which: controller events carry the A button, joystick
    // events button 3. SDL_PushEvent returns 1 once the event is queued. A failed ASSERT here
    // leaves only this helper, not the test.
    void Push(uint32_t type, SDL_JoystickID which) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_CONTROLLERBUTTONDOWN || type == SDL_CONTROLLERBUTTONUP) {
            e.cbutton.which = which;
            e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
        } else {
            e.jbutton.which = which;
            e.jbutton.button = 3;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    platform::SdlEventQueue queue;
};

// The down and up of a controller button must come out as a matching KeyDown and KeyUp of the
// switch key.
TEST_F(SdlSwitchButton, AControllerButtonIsAPressOfTheSwitchKey) {
    Push(SDL_CONTROLLERBUTTONDOWN, 0);
    Push(SDL_CONTROLLERBUTTONUP, 0);
    auto down = queue.Remove(platform::KindOf(platform::EventType::KeyDown));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->key, platform::vk::SwitchButton);
    auto up = queue.Remove(platform::KindOf(platform::EventType::KeyUp));
    ASSERT_TRUE(up);
    EXPECT_EQ(up->key, platform::vk::SwitchButton);
}

TEST_F(SdlSwitchButton, TheJoystickTwinOfAControllerButtonDoesNotCountTwice) {
    // Buttons of devices the queue did not open as plain joysticks are not read.
    Push(SDL_JOYBUTTONDOWN, 7);
    // No key event of any kind may come out of the pushed joystick press.
    EXPECT_FALSE(queue.Remove(platform::kKeyEvents));
}

}  // namespace
