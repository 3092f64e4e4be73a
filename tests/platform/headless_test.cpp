// SPDX-License-Identifier: GPL-3.0-or-later
// The headless clock and message boxes that scenario tests rely on.

#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "platform/clock/HeadlessClock.h"
#include "platform/windows/HeadlessMessageBox.h"

namespace {

// With a step of 1, each read of Milliseconds returns the current time and then moves it on. A
// loop that polls the clock for an interval therefore finishes even though nothing sleeps.
TEST(HeadlessClock, EveryReadMovesOnSoWaitLoopsEnd) {
    platform::HeadlessClock clock(100, 1);
    uint32_t a = clock.Milliseconds();
    uint32_t b = clock.Milliseconds();
    EXPECT_EQ(a, 100u);
    EXPECT_EQ(b, 101u);
    // Here start reads 102 and the k-th read in the loop returns 102 + k. The loop stops at the
    // read of 152 after counting 49 reads, well under 60.
    uint32_t start = clock.Milliseconds();
    int reads = 0;
    while (clock.Milliseconds() - start < 50) ++reads;
    EXPECT_LT(reads, 60);
}

TEST(HeadlessClock, SleepMovesByTheTimeAsked) {
    platform::HeadlessClock clock(0, 1);
    // Peek then returns 55, so from 0 the clock stands exactly at the requested sleep.
    clock.Sleep(55);
    EXPECT_EQ(clock.Peek(), 55u);
}

TEST(HeadlessClock, WrapsAroundLikeTheMillisecondCounter) {
    // The time is a uint32_t, so one step past 0xFFFFFFFF reads 0.
    platform::HeadlessClock clock(0xFFFFFFFFu, 1);
    EXPECT_EQ(clock.Milliseconds(), 0xFFFFFFFFu);
    EXPECT_EQ(clock.Milliseconds(), 0u);
}

TEST(HeadlessMessageBox, AnswersFromTheScriptThenTheSafeChoice) {
    platform::HeadlessMessageBox box;
    // The one scripted answer is used by the first Show. Every later call gets the cautious button
    // of its set: Cancel for OkCancel, No for YesNo, Ok for a lone Ok.
    box.Script(platform::MbResult::Ok);
    using platform::MbButtons;
    using platform::MbIcon;
    using platform::MbResult;
    EXPECT_EQ(box.Show("c", "first", MbButtons::OkCancel, MbIcon::Stop), MbResult::Ok);
    EXPECT_EQ(box.Show("c", "second", MbButtons::OkCancel, MbIcon::Stop), MbResult::Cancel);
    EXPECT_EQ(box.Show("c", "third", MbButtons::YesNo, MbIcon::Question), MbResult::No);
    EXPECT_EQ(box.Show("c", "fourth", MbButtons::Ok, MbIcon::Information), MbResult::Ok);
    // The log keeps every call in order, whether or not the script answered it, with its text and
    // icon.
    ASSERT_EQ(box.Log().size(), 4u);
    EXPECT_EQ(box.Log()[1].text, "second");
    EXPECT_EQ(box.Log()[0].icon, MbIcon::Stop);
}

TEST(HeadlessPlatform, PartsAreReachableForScripting) {
    // The headless bundle owns its parts through platform and also exposes raw pointers to the
    // same clock and message box, so tests can drive them after the platform holds them.
    auto headless = platform::MakeHeadlessPlatform();
    ASSERT_NE(headless->clock, nullptr);
    ASSERT_NE(headless->messageBox, nullptr);
    EXPECT_EQ(headless->platform.clock.get(), headless->clock);
    // Set through the raw pointer is what the owning platform's clock then reads, as 5000 on its
    // first read.
    headless->clock->Set(5000);
    EXPECT_EQ(headless->platform.clock->Milliseconds(), 5000u);
}

}  // namespace
