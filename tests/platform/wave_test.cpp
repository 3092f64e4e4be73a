// SPDX-License-Identifier: GPL-3.0-or-later
// The wave devices and the pump timer: the headless device's time line and
// recording, the gain, the SDL device under SDL's dummy driver, and the timer thread.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/HeadlessWaveOut.h"
#include "platform/audio/SdlWaveOut.h"
#include "platform/audio/ThreadPumpTimer.h"
#include "base/WavFile.h"
#include "base/ByteOrder.h"
#include "tests/support/TestSupport.h"
#include "platform/clock/HeadlessClock.h"

namespace {

using platform::WaveResult;

// A clock that moves only when told: the device's time line is then exact.
class HeadlessWaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(device.Open(platform::WaveFormat{}), WaveResult::Ok);
        header.data = samples.data();
        header.length = static_cast<uint32_t>(samples.size());
        ASSERT_EQ(device.Prepare(header), WaveResult::Ok);
    }
    // A step of 0 means reads never move the clock; only Advance does, so every sample count below
    // is exact.
    platform::HeadlessClock clock{5000, 0};
    platform::HeadlessWaveOut device{clock};
    // At 11025 samples a second, 1103 samples last just over 100 ms.
    std::vector<uint8_t> samples = std::vector<uint8_t>(1103, 200);  // 100 ms and a little
    platform::WaveHeader header;
};

TEST_F(HeadlessWaveTest, PlaysElevenThousandSamplesPerVirtualSecond) {
    clock.Advance(100);  // 1102.5 samples of silence before the write
    ASSERT_EQ(device.Write(header), WaveResult::Ok);
    EXPECT_FALSE(device.IsDone(header));
    clock.Advance(99);
    EXPECT_FALSE(device.IsDone(header));  // 1091 of 1103 played
    // Two more milliseconds make 201 ms, or 2216 samples owed. That covers the 1102 of silence and
    // all 1103 of the buffer.
    clock.Advance(2);
    EXPECT_TRUE(device.IsDone(header));
    // After 1000 ms in all, the recording holds 11025 samples, with silence written as 128
    // wherever the buffer did not play.
    clock.Advance(799);
    auto recording = device.Recording();
    EXPECT_EQ(recording.size(), 11025u);
    auto first = std::find(recording.begin(), recording.end(), 200);
    EXPECT_EQ(first - recording.begin(), 1102);
    EXPECT_EQ(std::count(recording.begin(), recording.end(), 200), 1103);
    EXPECT_EQ(std::count(recording.begin(), recording.end(), 128), 11025 - 1103);
}

TEST_F(HeadlessWaveTest, PausedTimeIsSilentAndKeepsTheBuffer) {
    // While paused the device still records time, as silence, and keeps the buffer queued. The
    // 1000 paused ms become 11025 silent samples before the buffer's first sample.
    device.Pause();
    device.Write(header);
    clock.Advance(1000);
    EXPECT_FALSE(device.IsDone(header));
    device.Restart();
    // From Restart, 101 ms give 1113 samples, enough for all 1103.
    clock.Advance(101);
    EXPECT_TRUE(device.IsDone(header));
    auto recording = device.Recording();
    EXPECT_EQ(std::find(recording.begin(), recording.end(), 200) - recording.begin(), 11025);
}

TEST_F(HeadlessWaveTest, ResetReturnsEveryBufferAndStops) {
    std::vector<uint8_t> more(2000, 50);
    platform::WaveHeader second;
    second.data = more.data();
    second.length = 2000;
    device.Prepare(second);
    device.Write(header);
    device.Write(second);
    // Both buffers are queued at time 0, so 10 ms play 110 samples of the first and none of the
    // second.
    clock.Advance(10);
    EXPECT_EQ(device.Unprepare(header), WaveResult::Error);  // still queued
    // Reset hands back both buffers as done and stops playback. The later 500 ms then add nothing
    // from either, and the first buffer can be unprepared.
    device.Reset();
    EXPECT_TRUE(device.IsDone(header));
    EXPECT_TRUE(device.IsDone(second));
    clock.Advance(500);
    auto recording = device.Recording();
    EXPECT_EQ(std::count(recording.begin(), recording.end(), 50), 0);
    EXPECT_EQ(std::count(recording.begin(), recording.end(), 200), 110);
    EXPECT_EQ(device.Unprepare(header), WaveResult::Ok);
}

TEST_F(HeadlessWaveTest, ClosedTimeIsRecordedAsSilence) {
    device.Write(header);
    clock.Advance(200);
    device.Close();
    clock.Advance(1000);
    ASSERT_EQ(device.Open(platform::WaveFormat{}), WaveResult::Ok);
    device.Write(header);
    clock.Advance(200);
    auto recording = device.Recording();
    // 200 + 1000 + 200 ms is 1400 ms, or 15435 samples. The closed second is recorded as silence,
    // and each 200 ms span plays one whole buffer.
    EXPECT_EQ(recording.size(), 1400u * 11025 / 1000);
    EXPECT_EQ(std::count(recording.begin(), recording.end(), 200), 2 * 1103);
}

TEST_F(HeadlessWaveTest, UnpreparedBufferIsRefused) {
    platform::WaveHeader loose;
    loose.data = samples.data();
    loose.length = 10;
    EXPECT_EQ(device.Write(loose), WaveResult::Unprepared);
}

TEST_F(HeadlessWaveTest, VolumeIsAGainOnTheOutput) {
    // 0x80008000 puts 0x8000 in both 16-bit halves, close to half gain. Sample 200 lies 72 above
    // the silence level of 128 and becomes 128 + 36 = 164.
    ASSERT_EQ(device.SetVolume(0x80008000), WaveResult::Ok);
    device.Write(header);
    clock.Advance(200);
    auto recording = device.Recording();
    EXPECT_EQ(std::count(recording.begin(), recording.end(), 164), 1103);
}

TEST_F(HeadlessWaveTest, RecordingIsWrittenAsAWavFile) {
    test::TempDir dir;
    device.Write(header);
    clock.Advance(300);
    ASSERT_TRUE(device.WriteRecording(dir.File("out.wav")));
    auto bytes = test::ReadBytes(dir.File("out.wav"));
    ASSERT_GE(bytes.size(), 44u);
    // In the WAV header, offset 24 holds the sample rate, 40 the data size, and 4 the RIFF size,
    // which counts everything after the first eight bytes. 300 ms is 3307.5 samples, kept as 3307,
    // and the odd count gets one pad byte. The first data byte is 200 because the buffer was
    // written at time zero.
    EXPECT_EQ(le::U32(bytes, 24), 11025u);
    EXPECT_EQ(le::U32(bytes, 40), 3307u);
    EXPECT_EQ(bytes.size(), 44u + 3308u);  // padded to an even length
    EXPECT_EQ(le::U32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(bytes[44], 200);
}

TEST(HeadlessWave, ScriptedRefusals) {
    platform::HeadlessClock clock;
    platform::HeadlessWaveOut device(clock);
    platform::WaveFormat stereo;
    stereo.channels = 2;
    // A two-channel format is refused by default. SetScript then forces the results of the format
    // query, Open and SetVolume, and a refused Open leaves the device closed.
    EXPECT_EQ(device.QueryFormat(stereo), WaveResult::BadFormat);
    device.SetScript({.format = WaveResult::NoDriver, .open = WaveResult::BadDevice, .volume = WaveResult::NotSupported});
    EXPECT_EQ(device.QueryFormat(platform::WaveFormat{}), WaveResult::NoDriver);
    EXPECT_EQ(device.Open(platform::WaveFormat{}), WaveResult::BadDevice);
    EXPECT_EQ(device.SetVolume(0), WaveResult::NotSupported);
    EXPECT_FALSE(device.IsOpen());
}

struct GainCase {
    uint8_t sample;
    uint32_t volume;
    uint8_t expected;
};
class GainTest : public ::testing::TestWithParam<GainCase> {};

TEST_P(GainTest, ScalesAroundSilence) {
    EXPECT_EQ(platform::ApplyGain(GetParam().sample, GetParam().volume), GetParam().expected);
}

// The expected values fit this rule: the two 16-bit volume halves are averaged, and the sample's
// distance from 128 is scaled by that mean over 0xFFFF and cut toward zero. For 0 at 0x7FFF7FFF,
// -128 times 32767/65535 is -63.99, cut to -63, giving 65. 0xFFFF0000 also averages to 32767 and
// turns 200 into 163.
INSTANTIATE_TEST_SUITE_P(Cases, GainTest,
                         ::testing::Values(GainCase{200, 0xFFFFFFFF, 200}, GainCase{0, 0xFFFFFFFF, 0},
                                           GainCase{200, 0, 128}, GainCase{0, 0, 128}, GainCase{0, 0x7FFF7FFF, 65},
                                           GainCase{255, 0x7FFF7FFF, 191}, GainCase{200, 0xFFFF0000, 163}));

// ---- SDL under its dummy audio driver ------------------------------------------------

TEST(SdlWave, PlaysThroughTheDummyDriver) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL_AUDIODRIVER is set before the device exists, so SDL uses its dummy driver, which needs
    // no sound hardware.
    platform::SdlWaveOut device;
    platform::WaveFormat stereo;
    stereo.channels = 2;
    EXPECT_EQ(device.QueryFormat(stereo), WaveResult::BadFormat);
    ASSERT_EQ(device.QueryFormat(platform::WaveFormat{}), WaveResult::Ok);
    ASSERT_EQ(device.Open(platform::WaveFormat{}), WaveResult::Ok);
    std::vector<uint8_t> samples(1102, 190);
    platform::WaveHeader header;
    header.data = samples.data();
    header.length = static_cast<uint32_t>(samples.size());
    ASSERT_EQ(device.Prepare(header), WaveResult::Ok);
    ASSERT_EQ(device.Write(header), WaveResult::Ok);
    // The dummy driver consumes samples in real time, so the loop polls IsDone for up to five
    // seconds before giving up.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!device.IsDone(header) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(device.IsDone(header));
    platform::WaveCaps caps;
    ASSERT_EQ(device.GetCaps(&caps), WaveResult::Ok);
    EXPECT_TRUE(caps.volume);
    EXPECT_EQ(device.Close(), WaveResult::Ok);
    // Closing a device that is already closed reports BadDevice.
    EXPECT_EQ(device.Close(), WaveResult::BadDevice);
}

// ---- the timer thread ----------------------------------------------------------------

TEST(ThreadPumpTimer, CallsBackPeriodicallyUntilStopped) {
    platform::ThreadPumpTimer timer;
    // The callback runs on the timer's own thread, hence the atomic counter.
    std::atomic<int> calls{0};
    uint32_t id = timer.Start(5, 1, [&] { ++calls; });
    ASSERT_NE(id, 0u);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (calls < 3 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GE(calls.load(), 3);
    timer.Stop(id);
    // Once Stop returns no further callback may run; the 30 ms wait spans six periods.
    int after = calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(calls.load(), after);
    // A period of 0 is refused with id 0, the value the first check rules out for a started timer.
    EXPECT_EQ(timer.Start(0, 1, [] {}), 0u);
}

}  // namespace
