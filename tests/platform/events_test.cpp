// SPDX-License-Identifier: GPL-3.0-or-later
// The headless event queue: kinds, peeking and removing, the coalescing view timer
// on the virtual clock, scripted key-held state; and the key names of scripts.

#include <gtest/gtest.h>

#include "platform/clock/HeadlessClock.h"
#include "platform/events/HeadlessEvents.h"
#include "platform/events/Keys.h"

namespace {

using platform::Event;
using platform::EventType;
using platform::KindOf;

class EventQueueTest : public ::testing::Test {
protected:
    platform::HeadlessClock clock{1000, 0};
    platform::HeadlessEventQueue queue{clock};
};

TEST_F(EventQueueTest, PeekLeavesAndRemoveTakesTheFirstOfTheKind) {
    queue.Post(Event{EventType::MouseMove, {1, 1}});
    queue.Post(Event{EventType::KeyDown, {}, 'A'});
    queue.Post(Event{EventType::MouseDown, {5, 6}});
    auto peeked = queue.Peek(KindOf(EventType::MouseDown) | platform::kKeyEvents);
    ASSERT_TRUE(peeked);
    EXPECT_EQ(peeked->type, EventType::KeyDown);
    EXPECT_EQ(queue.Pending(), 3u);
    auto down = queue.Remove(KindOf(EventType::MouseDown));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->point, (Point{5, 6}));
    EXPECT_EQ(queue.Pending(), 2u);
    EXPECT_FALSE(queue.Remove(KindOf(EventType::Close)));
}

TEST_F(EventQueueTest, DiscardThrowsAwayEveryInputEventAndKeepsTheRest) {
    queue.Click({1, 2});
    queue.Press('Q');
    queue.Post(Event{EventType::Close});
    queue.Post(Event{EventType::RightDown});
    queue.Discard(platform::kMouseEvents | platform::kKeyEvents);
    EXPECT_EQ(queue.Pending(), 1u);
    EXPECT_EQ(queue.Wait(0)->type, EventType::Close);
}

TEST_F(EventQueueTest, TimerWaitsOnTheVirtualClockAndNeverQueuesTwice) {
    queue.StartTimer(55);
    auto first = queue.Wait(1000);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->type, EventType::Timer);
    EXPECT_EQ(clock.Peek(), 1055u);
    clock.Advance(500);  // many periods pass unseen: one timer event
    EXPECT_TRUE(queue.Peek(KindOf(EventType::Timer)));
    EXPECT_TRUE(queue.Peek(KindOf(EventType::Timer)));
    EXPECT_EQ(queue.Pending(), 1u);
    queue.StopTimer();
    queue.Wait(0);
    EXPECT_FALSE(queue.Wait(20));
    EXPECT_EQ(clock.Peek(), 1575u);
}

// A timed event (a script's close-at) arrives at its moment however the queue is
// looked at: a busy loop's Remove or Peek finds it once the clock has come, and a
// Wait sleeps up to it and no further (the view's timer later than that).
TEST_F(EventQueueTest, ATimedEventArrivesAtItsMomentWhicheverWayTheQueueIsLookedAt) {
    queue.PostAt(1300, Event{EventType::Close});
    queue.PostAt(1100, Event{EventType::FocusLost});
    EXPECT_EQ(queue.NotArrived(), 2u);
    EXPECT_FALSE(queue.Remove(KindOf(EventType::Close)));
    clock.Advance(99);
    EXPECT_FALSE(queue.Peek(KindOf(EventType::FocusLost))) << "a millisecond early";
    clock.Advance(1);
    EXPECT_TRUE(queue.Peek(KindOf(EventType::FocusLost)));
    EXPECT_FALSE(queue.Peek(KindOf(EventType::Close)));
    queue.Discard(platform::kAllEvents);

    queue.StartTimer(1000);
    auto close = queue.Wait(5000);
    ASSERT_TRUE(close);
    EXPECT_EQ(close->type, EventType::Close);
    EXPECT_EQ(clock.Peek(), 1300u);
    EXPECT_EQ(queue.NotArrived(), 0u);

    queue.PostAt(1000, Event{EventType::Close});  // a moment already past: at once
    EXPECT_EQ(queue.NotArrived(), 0u);
    EXPECT_TRUE(queue.Remove(KindOf(EventType::Close)));
}

TEST_F(EventQueueTest, ScriptedModifiersAreHeldFromKeyDownToKeyUp) {
    queue.Press('A', platform::kModCtrl | platform::kModShift);
    EXPECT_FALSE(queue.IsKeyHeld(platform::vk::Control));
    auto down = queue.Wait(0);
    ASSERT_EQ(down->type, EventType::KeyDown);
    EXPECT_TRUE(queue.IsKeyHeld(platform::vk::Control));
    EXPECT_TRUE(queue.IsKeyHeld(platform::vk::Shift));
    EXPECT_FALSE(queue.IsKeyHeld(platform::vk::Menu));
    EXPECT_TRUE(queue.IsKeyHeld('A'));
    queue.Wait(0);
    EXPECT_FALSE(queue.IsKeyHeld(platform::vk::Control));
    EXPECT_FALSE(queue.IsKeyHeld('A'));
}

TEST(KeyNamesTest, NamesGiveTheClassicCodes) {
    struct Case {
        const char* name;
        uint32_t key;
    };
    for (Case c : {Case{"a", 0x41}, Case{"Q", 0x51}, Case{"z", 0x5A}, Case{"0", 0x30}, Case{"9", 0x39},
                   Case{"space", 0x20}, Case{"return", 0x0D}, Case{"escape", 0x1B}, Case{"f1", 0x70},
                   Case{"F10", 0x79}, Case{"add", 0x6B}, Case{"subtract", 0x6D}, Case{"left", 0x25},
                   Case{"up", 0x26}, Case{"right", 0x27}, Case{"down", 0x28}}) {
        auto key = platform::vk::FromName(c.name);
        ASSERT_TRUE(key) << c.name;
        EXPECT_EQ(*key, c.key) << c.name;
    }
    for (const char* bad : {"", "f0", "f11", "f01", "ctrl", "!", "ab", "f1x"}) {
        EXPECT_FALSE(platform::vk::FromName(bad)) << bad;
    }
}

}  // namespace
