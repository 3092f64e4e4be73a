// SPDX-License-Identifier: GPL-3.0-or-later
// The software mixer: mixing values, the buffer ring, voices and their lifetimes.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/clock/HeadlessClock.h"
#include "sound/SoundMixer.h"
#include "tests/sound/SoundFixtures.h"

using platform::WaveResult;
using soundtest::Concat;
using soundtest::Filled;

namespace {

// 11025 samples a second for 125 ms is 1378.125 samples, so each non-legacy buffer holds 1378; the
// expected buffer contents below are built from this size.
constexpr int32_t kBuffer = 1378;

// Each test starts with an attached, open, non-legacy mixer, so buffers are kBuffer long and the
// pump runs on the headless timer, which fires only when a test calls Fire.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        mixer.Attach(MixerServices{&device, &timer, &clock, false});
        ASSERT_EQ(mixer.Open(11025, 1750), WaveResult::Ok);
    }
    // Moves the virtual clock on far enough for the device to finish one more buffer,
    // then pumps once.
    void PlayOneBuffer() {
        // One buffer of 1378 samples lasts about 125 ms at 11025 Hz, so 130 ms is just past the
        // end of the oldest buffer with the device, and the pump refills exactly that one.
        clock.Advance(130);
        mixer.Pump();
    }
    // The samples the device played from its first open until now.
    std::vector<uint8_t> Played() { return device.inner.Recording(); }

    // Starts at 1000 and moves on 1 ms each time it is read, so two reads never give the same time
    // and voices resumed one after another get growing start times.
    platform::HeadlessClock clock{1000, 1};
    // written keeps every buffer handed to the device, in order; inner is the headless device
    // underneath, used for its counts and its recording of what played.
    soundtest::SpyWaveOut device{clock};
    platform::HeadlessPumpTimer timer;
    SoundMixer mixer;
};

// Two input samples and the mixed sample expected from them.
struct MixCase {
    uint8_t a, b, expected;
};
class MixTableTest : public ::testing::TestWithParam<MixCase> {};

// The table is indexed by the sum of two samples and treats 128 as silence, giving the sum minus
// 128, clamped to 0..255. For example, 150 + 140 = 290 gives 162, and 200 + 200 = 400 clamps to
// 255.
TEST_P(MixTableTest, AddsAroundSilenceAndSaturates) {
    MixTable table = BuildMixTable();
    const MixCase c = GetParam();
    EXPECT_EQ(table[c.a + c.b], c.expected);
    EXPECT_EQ(table[c.b + c.a], c.expected);
}

INSTANTIATE_TEST_SUITE_P(Values, MixTableTest,
                         ::testing::Values(MixCase{200, 200, 255}, MixCase{50, 50, 0}, MixCase{128, 128, 128},
                                           MixCase{0, 128, 0}, MixCase{255, 128, 255}, MixCase{77, 128, 77},
                                           MixCase{150, 140, 162}, MixCase{100, 90, 62}, MixCase{255, 255, 255},
                                           MixCase{0, 0, 0}));

class VoicePairTest : public MixerTest, public ::testing::WithParamInterface<MixCase> {};

// Voice 0 is resumed first, so the three buffers primed at that moment hold voice 0 alone. Both
// voices have 10000 samples, so the first refill still mixes both through the table.
TEST_P(VoicePairTest, TwoVoicesMixThroughTheTable) {
    const MixCase c = GetParam();
    auto a = Filled(10000, c.a);
    auto b = Filled(10000, c.b);
    mixer.PauseVoice(0);
    mixer.PauseVoice(1);
    mixer.QueueSegment(0, a.data(), 10000);
    mixer.QueueSegment(1, b.data(), 10000);
    mixer.ResumeVoice(0);  // output starts with voice 0 alone
    mixer.ResumeVoice(1);
    ASSERT_EQ(device.written.size(), 3u);
    EXPECT_EQ(device.written[0][0], c.a);
    PlayOneBuffer();  // refills buffer 0 with both voices
    ASSERT_EQ(device.written.size(), 4u);
    EXPECT_EQ(device.written[3], Filled(kBuffer, c.expected));
}

INSTANTIATE_TEST_SUITE_P(Values, VoicePairTest,
                         ::testing::Values(MixCase{200, 200, 255}, MixCase{50, 50, 0}, MixCase{90, 128, 90},
                                           MixCase{150, 140, 162}));

TEST_F(MixerTest, OneFillMixesEveryUnpausedVoice) {
    auto loud = Filled(10000, 200);
    auto low = Filled(10000, 50);
    // All three voices wait paused, then are let go together while output runs.
    mixer.PauseVoice(0);
    mixer.PauseVoice(1);
    mixer.PauseVoice(2);
    mixer.QueueSegment(0, loud.data(), 10000);
    mixer.QueueSegment(1, loud.data(), 10000);
    mixer.QueueSegment(2, low.data(), 10000);
    mixer.ResumeVoice(2);  // output starts with voice 2 alone: 50
    ASSERT_EQ(device.written.size(), 3u);
    EXPECT_EQ(device.written[0][0], 50);
    mixer.ResumeVoice(0);
    mixer.ResumeVoice(1);
    PlayOneBuffer();
    ASSERT_EQ(device.written.size(), 4u);
    // 200 + 200 saturates at 255 before voice 2's 50 comes on top: 255 + 50 - 128.
    EXPECT_EQ(device.written[3][0], 177);
}

// Voice -1 asks for a free voice, and 0 is handed out. The 100 samples fill the start of buffer 0,
// and the rest of it and both other buffers are silence (128). The mask has one bit per buffer
// with the device, so 7 means all three. The device is paused once and restarted once while output
// starts.
TEST_F(MixerTest, HundredBytesOnAnIdleMixerFillAllThreeBuffers) {
    auto data = Filled(100, 30);
    EXPECT_EQ(mixer.QueueSegment(-1, data.data(), 100), 0);
    ASSERT_EQ(device.written.size(), 3u);
    EXPECT_EQ(device.written[0], Concat({Filled(100, 30), Filled(kBuffer - 100, 128)}));
    EXPECT_EQ(device.written[1], Filled(kBuffer, 128));
    EXPECT_EQ(device.written[2], Filled(kBuffer, 128));
    EXPECT_EQ(mixer.QueuedMask(), 7);
    EXPECT_TRUE(mixer.OutputRunning());
    auto counts = device.inner.GetCounts();
    EXPECT_EQ(counts.pauses, 1);
    EXPECT_EQ(counts.restarts, 1);
}

// The second segment carries on where the first stops. Buffer 0 holds 1000 + 378 samples. Buffer 1
// holds the remaining 622 samples of the second segment and then 756 of silence.
TEST_F(MixerTest, SegmentsOfOneVoiceJoinWithoutAGap) {
    auto first = Filled(1000, 10);
    auto second = Filled(1000, 20);
    mixer.PauseVoice(0);
    mixer.QueueSegment(0, first.data(), 1000);
    mixer.QueueSegment(0, second.data(), 1000);
    mixer.ResumeVoice(0);
    ASSERT_EQ(device.written.size(), 3u);
    EXPECT_EQ(device.written[0], Concat({Filled(1000, 10), Filled(kBuffer - 1000, 20)}));
    EXPECT_EQ(device.written[1], Concat({Filled(2000 - kBuffer, 20), Filled(2 * kBuffer - 2000, 128)}));
}

// The first segment fills buffer 0 exactly, so the second starts at the head of buffer 1, with no
// gap and no empty piece in between.
TEST_F(MixerTest, SegmentEndingExactlyAtABufferEndMovesOnToTheNext) {
    auto first = Filled(kBuffer, 10);
    auto second = Filled(100, 20);
    mixer.PauseVoice(0);
    mixer.QueueSegment(0, first.data(), kBuffer);
    mixer.QueueSegment(0, second.data(), 100);
    mixer.ResumeVoice(0);
    ASSERT_EQ(device.written.size(), 3u);
    EXPECT_EQ(device.written[0], Filled(kBuffer, 10));
    EXPECT_EQ(device.written[1], Concat({Filled(100, 20), Filled(kBuffer - 100, 128)}));
}

// 3000 samples cover buffers 0 and 1 (2756) and 244 samples of buffer 2. The voice stays busy
// until two later fills find nothing to mix, one per lingerCount.
TEST_F(MixerTest, VoiceStaysBusyForExactlyTwoEmptyFills) {
    auto data = Filled(3000, 90);  // runs out in the third buffer of the first start
    ASSERT_EQ(mixer.QueueSegment(0, data.data(), 3000), 0);
    EXPECT_EQ(mixer.Channel(0).lingerCount, 2);
    EXPECT_FALSE(mixer.VoiceIdle(0));
    timer.Fire();  // buffer 0 not finished yet: nothing happens
    EXPECT_EQ(device.written.size(), 3u);
    clock.Advance(130);
    timer.Fire();  // the pump timer refills buffer 0: nothing to mix
    EXPECT_EQ(mixer.Channel(0).lingerCount, 1);
    EXPECT_FALSE(mixer.VoiceIdle(0));
    // Buffer 0 is done and its empty refill was not queued again, so only buffers 1 and 2 (bits 1
    // and 2) remain.
    EXPECT_EQ(mixer.QueuedMask(), 6);
    clock.Advance(130);
    timer.Fire();
    EXPECT_TRUE(mixer.VoiceIdle(0));
    EXPECT_TRUE(mixer.AllIdle());
    EXPECT_EQ(mixer.QueuedMask(), 4);
    EXPECT_TRUE(mixer.OutputRunning());
    clock.Advance(130);
    timer.Fire();
    EXPECT_EQ(mixer.QueuedMask(), 0);
    EXPECT_FALSE(mixer.OutputRunning());
    EXPECT_EQ(device.written.size(), 3u);  // empty fills are not handed back
}

// AllocateVoice reserves the voice it returns. The search goes on from a cursor instead of
// restarting at 0, and after 7 it wraps round to 0, the only voice released.
TEST_F(MixerTest, FreeVoicesAreHandedOutRoundRobin) {
    EXPECT_EQ(mixer.AllocateVoice(), 0);
    EXPECT_EQ(mixer.AllocateVoice(), 1);  // 0 is reserved
    mixer.StopVoice(0);                   // releases the reservation
    EXPECT_EQ(mixer.AllocateVoice(), 2);  // the round goes on from the cursor
    for (int v = 3; v < 8; ++v) EXPECT_EQ(mixer.AllocateVoice(), v);
    EXPECT_EQ(mixer.AllocateVoice(), 0);
}

// Voice 3 is resumed first, so its start time is the earliest. When no voice is free, the oldest
// one is chosen, and the new sound is queued as a further segment after the sound it is playing.
TEST_F(MixerTest, WithAllVoicesBusyTheOldestTakesTheNewSoundBehindItsOwn) {
    auto data = Filled(20000, 140);
    auto next = Filled(500, 60);
    for (int v : {3, 0, 1, 2, 4, 5, 6, 7}) {
        mixer.PauseVoice(v);
        mixer.QueueSegment(v, data.data(), 20000);
        mixer.ResumeVoice(v);  // the start time is the clock's reading here, later each time
    }
    EXPECT_LT(mixer.StartTime(3), mixer.StartTime(0));
    EXPECT_EQ(mixer.AllocateVoice(), 3);
    EXPECT_EQ(mixer.QueueSegment(-1, next.data(), 500), 3);
    MixerChannel voice = mixer.Channel(3);
    EXPECT_EQ(voice.segmentCount, 2);
    EXPECT_EQ(voice.currentSegment, 0);  // still playing its own sound first
    EXPECT_EQ(voice.segmentData[1], next.data());
}

// A voice holds at most 32 segments. The 33rd call still returns the voice number but stores
// nothing, so the first buffer has 32 runs of 10 samples followed by silence.
TEST_F(MixerTest, The33rdSegmentIsIgnored) {
    std::vector<std::vector<uint8_t>> segments;
    for (int i = 0; i < 33; ++i) segments.push_back(Filled(10, static_cast<uint8_t>(i + 1)));
    mixer.PauseVoice(0);
    for (const auto& s : segments) EXPECT_EQ(mixer.QueueSegment(0, s.data(), 10), 0);
    EXPECT_EQ(mixer.Channel(0).segmentCount, 32);
    mixer.ResumeVoice(0);
    std::vector<uint8_t> expected;
    for (int i = 0; i < 32; ++i) expected.insert(expected.end(), 10, static_cast<uint8_t>(i + 1));
    expected.resize(kBuffer, 128);
    ASSERT_FALSE(device.written.empty());
    EXPECT_EQ(device.written[0], expected);
}

// The three buffers primed at the start are already with the device and play out in full (3 × 1378
// samples of 200). Every refill after StopVoice is silence, and the device is never reset.
TEST_F(MixerTest, StopVoiceLetsQueuedBuffersPlayOut) {
    auto data = Filled(20000, 200);
    ASSERT_EQ(mixer.QueueSegment(0, data.data(), 20000), 0);
    clock.Advance(20);
    mixer.StopVoice(0);
    EXPECT_TRUE(mixer.VoiceIdle(0));
    for (int i = 0; i < 6; ++i) PlayOneBuffer();
    auto played = Played();
    EXPECT_EQ(std::count(played.begin(), played.end(), 200), 3 * kBuffer);
    auto last = std::find(played.rbegin(), played.rend(), 200);
    EXPECT_TRUE(std::all_of(played.rbegin(), last, [](uint8_t s) { return s == 128; }));
    EXPECT_EQ(device.inner.GetCounts().resets, 0);
}

// StopAll resets the device once and stops output at once, so only the sound played before the
// reset is heard. 20 ms at 11025 Hz is about 220 samples, plus the 1 ms the clock moves on each
// read.
TEST_F(MixerTest, StopAllSilencesAtOnce) {
    auto data = Filled(20000, 200);
    ASSERT_EQ(mixer.QueueSegment(0, data.data(), 20000), 0);
    clock.Advance(20);
    mixer.StopAll();
    EXPECT_TRUE(mixer.AllIdle());
    EXPECT_FALSE(mixer.OutputRunning());
    for (int i = 0; i < 6; ++i) PlayOneBuffer();
    auto played = Played();
    auto count = std::count(played.begin(), played.end(), 200);
    EXPECT_GT(count, 0);
    EXPECT_LT(count, 300);  // about 20 ms of sound
    EXPECT_EQ(device.inner.GetCounts().resets, 1);
}

// Queuing on a paused voice writes nothing and does not start output. Output starts, priming the
// buffers, only on resume.
TEST_F(MixerTest, PausedVoiceWaitsUntilResumed) {
    auto data = Filled(100, 70);
    mixer.PauseVoice(0);
    EXPECT_EQ(mixer.QueueSegment(0, data.data(), 100), 0);
    EXPECT_TRUE(device.written.empty());
    EXPECT_FALSE(mixer.OutputRunning());
    mixer.ResumeVoice(0);
    ASSERT_EQ(device.written.size(), 3u);
    EXPECT_EQ(device.written[0][0], 70);
}

// One way a QueueSegment call is refused: a label for the failure message, the voice, whether the
// data pointer is null, the length, and whether to close the device first.
struct Refusal {
    const char* what;
    int voice;
    bool nullData;
    int32_t length;
    bool closed;
};
class QueueRefusalTest : public MixerTest, public ::testing::WithParamInterface<Refusal> {};

// Every refused call returns -1 and leaves every voice idle and nothing written.
TEST_P(QueueRefusalTest, ChangesNothing) {
    const Refusal r = GetParam();
    auto data = Filled(100, 1);
    if (r.closed) mixer.CloseDevice();
    EXPECT_EQ(mixer.QueueSegment(r.voice, r.nullData ? nullptr : data.data(), r.length), -1) << r.what;
    EXPECT_TRUE(mixer.AllIdle());
    EXPECT_TRUE(device.written.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, QueueRefusalTest,
                         ::testing::Values(Refusal{"device closed", 0, false, 100, true},
                                           Refusal{"voice below -1", -2, false, 100, false},
                                           Refusal{"voice above 7", 8, false, 100, false},
                                           Refusal{"null data", 0, true, 100, false},
                                           Refusal{"empty", 0, false, 0, false},
                                           Refusal{"negative length", 0, false, -5, false}));

// Out-of-range voices report idle, and pause, resume and stop on them write nothing.
TEST_F(MixerTest, VoiceNumbersOutsideTheRangeDoNothing) {
    EXPECT_TRUE(mixer.VoiceIdle(-1));
    EXPECT_TRUE(mixer.VoiceIdle(8));
    mixer.PauseVoice(9);
    mixer.ResumeVoice(-3);
    mixer.StopVoice(12);
    EXPECT_TRUE(device.written.empty());
}

// Open saves the device volume in force at that moment, and the first CloseDevice puts it back
// after SetDeviceVolume changed it. The second close returns false because the device is already
// closed. Closing also drops the queued sound.
TEST_F(MixerTest, CloseGivesBackTheDeviceVolume) {
    mixer.CloseDevice();
    ASSERT_EQ(device.SetVolume(0x40004000), WaveResult::Ok);
    ASSERT_EQ(mixer.Open(11025, 1750), WaveResult::Ok);  // saves 0x40004000
    mixer.SetDeviceVolume(0x10001000);
    auto data = Filled(5000, 200);
    mixer.QueueSegment(0, data.data(), 5000);
    EXPECT_TRUE(mixer.CloseDevice());
    EXPECT_FALSE(mixer.CloseDevice());
    uint32_t volume = 0;
    device.GetVolume(&volume);
    EXPECT_EQ(volume, 0x40004000u);
    EXPECT_TRUE(mixer.AllIdle());
}

// Suspending closes the device, stops the timer, gives back the timer resolution and drops queued
// sound, so queuing is refused until resume. Resume opens again with the fine timer and the same
// buffer size.
TEST_F(MixerTest, SuspendGivesUpDeviceAndTimerAndResumeTakesThemBack) {
    auto data = Filled(5000, 200);
    mixer.QueueSegment(0, data.data(), 5000);
    mixer.SuspendOrResume(false);
    EXPECT_FALSE(mixer.IsOpen());
    EXPECT_FALSE(device.IsOpen());
    EXPECT_TRUE(timer.Running().empty());
    EXPECT_EQ(timer.PeriodsHeld(), 0);
    EXPECT_TRUE(mixer.AllIdle());
    EXPECT_EQ(mixer.QueueSegment(0, data.data(), 5000), -1);
    mixer.SuspendOrResume(true);
    EXPECT_TRUE(mixer.IsOpen());
    ASSERT_EQ(timer.Running().size(), 1u);
    EXPECT_EQ(timer.Running().begin()->second, kFinePumpPeriodMs);
    EXPECT_EQ(mixer.BufferSize(), kBuffer);
    EXPECT_EQ(mixer.QueueSegment(0, data.data(), 5000), 0);
    mixer.SuspendOrResume(true);  // already open: nothing changes
    EXPECT_EQ(timer.Running().size(), 1u);
}

// Opening a mixer that is already open leaves one timer running and one resolution held, not two.
TEST_F(MixerTest, ReopeningKeepsOneTimer) {
    ASSERT_EQ(mixer.Open(11025, 1750), WaveResult::Ok);
    EXPECT_EQ(timer.Running().size(), 1u);
    EXPECT_EQ(timer.PeriodsHeld(), 1);
}

// ---- open: sizes, timers and refusals ------------------------------------------

class MixerOpenTest : public ::testing::Test {
protected:
    // Each test picks legacy or not here. The clock uses its default construction.
    WaveResult Open(bool legacy) {
        mixer.Attach(MixerServices{&device, &timer, &clock, legacy});
        return mixer.Open(11025, 1750);
    }
    platform::HeadlessClock clock;
    platform::HeadlessWaveOut device{clock};
    platform::HeadlessPumpTimer timer;
    SoundMixer mixer;
};

// The fine timer pumps every 16 ms. Every channel takes the buffer size as its chunk size and its
// index as its number.
TEST_F(MixerOpenTest, FineTimerAnd125msBuffers) {
    ASSERT_EQ(Open(false), WaveResult::Ok);
    EXPECT_EQ(mixer.BufferSize(), 1378);
    EXPECT_FALSE(mixer.UsingWindowTimer());
    ASSERT_EQ(timer.Running().size(), 1u);
    EXPECT_EQ(timer.Running().begin()->second, 16u);
    EXPECT_EQ(mixer.Channel(5).chunkSize, 1378);
    EXPECT_EQ(mixer.Channel(5).number, 5);
}

// In legacy mode the buffer size is Open's second argument, 1750, and the pump uses the 55 ms
// timer.
TEST_F(MixerOpenTest, LegacyHostUsesItsBufferSizeAndTheCoarseTimer) {
    ASSERT_EQ(Open(true), WaveResult::Ok);
    EXPECT_TRUE(mixer.LegacyMode());
    EXPECT_EQ(mixer.BufferSize(), 1750);
    EXPECT_TRUE(mixer.UsingWindowTimer());
    EXPECT_EQ(timer.Running().begin()->second, 55u);
}

// With the timer scripted to refuse anything below 50, the mixer falls back to the window timer
// and 3400-sample buffers, about 308 ms each at 11025 Hz. Queuing still works.
TEST_F(MixerOpenTest, WithoutTheFineTimerBuffersGrowTo3400) {
    timer.SetScript({.refuseBelow = 50});
    ASSERT_EQ(Open(false), WaveResult::Ok);
    EXPECT_TRUE(mixer.UsingWindowTimer());
    EXPECT_EQ(mixer.BufferSize(), 3400);
    EXPECT_EQ(timer.PeriodsHeld(), 0);  // the resolution asked for is given back
    auto data = Filled(100, 1);
    EXPECT_EQ(mixer.QueueSegment(0, data.data(), 100), 0);
}

TEST_F(MixerOpenTest, TimerCapabilitiesMissingFallsBackToo) {
    timer.SetScript({.capsFail = true});
    ASSERT_EQ(Open(false), WaveResult::Ok);
    EXPECT_TRUE(mixer.UsingWindowTimer());
}

TEST_F(MixerOpenTest, NoTimerAtAllFailsAndLeavesNothingOpen) {
    // With everything under 1000 refused, no pump timer can start, so Open reports NoMemory and
    // closes the device again.
    timer.SetScript({.refuseBelow = 1000});
    EXPECT_EQ(Open(false), WaveResult::NoMemory);
    EXPECT_FALSE(mixer.IsOpen());
    EXPECT_FALSE(device.IsOpen());
}

// The format is checked before the device is opened, so a refused format opens nothing and starts
// no timer.
TEST_F(MixerOpenTest, RefusedFormatIsTheResult) {
    device.SetScript({.format = WaveResult::BadFormat});
    EXPECT_EQ(Open(false), WaveResult::BadFormat);
    EXPECT_EQ(device.GetCounts().opens, 0);
    EXPECT_TRUE(timer.Running().empty());
}

TEST_F(MixerOpenTest, RefusedDeviceIsTheResult) {
    device.SetScript({.open = WaveResult::BadDevice});
    EXPECT_EQ(Open(false), WaveResult::BadDevice);
    EXPECT_FALSE(mixer.IsOpen());
    EXPECT_TRUE(timer.Running().empty());
}

// Without Attach there are no services: Open fails, queuing returns -1, and the other calls do
// nothing.
TEST(MixerWithoutPlatform, OpenFailsAndEverythingElseIsHarmless) {
    SoundMixer mixer;
    EXPECT_NE(mixer.Open(11025, 1750), WaveResult::Ok);
    auto data = Filled(10, 1);
    EXPECT_EQ(mixer.QueueSegment(0, data.data(), 10), -1);
    mixer.StopAll();
    mixer.Pump();
    mixer.SuspendOrResume(true);
    EXPECT_TRUE(mixer.AllIdle());
    EXPECT_NE(mixer.SetDeviceVolume(0), WaveResult::Ok);
}

}  // namespace
