// SPDX-License-Identifier: GPL-3.0-or-later
// Eight voices started, paused, resumed and stopped at random from this thread while
// the pump timer's own thread pumps the mixer. Run under ThreadSanitizer, any access
// to the mixer's state that its lock does not cover is reported as a data race.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "platform/audio/HeadlessWaveOut.h"
#include "platform/audio/ThreadPumpTimer.h"
#include "platform/clock/HeadlessClock.h"
#include "sound/SoundMixer.h"

namespace {

// The real timer thread, counting how often it pumped.
class CountingTimer final : public platform::IPumpTimer {
public:
    bool GetCaps(platform::TimerCaps* caps) override { return inner_.GetCaps(caps); }
    bool BeginPeriod(uint32_t r) override { return inner_.BeginPeriod(r); }
    void EndPeriod(uint32_t r) override { inner_.EndPeriod(r); }
    uint32_t Start(uint32_t period, uint32_t resolution, std::function<void()> callback) override {
        return inner_.Start(period, resolution, [this, callback = std::move(callback)] {
            ++fired;
            callback();
        });
    }
    void Stop(uint32_t id) override { inner_.Stop(id); }

    std::atomic<int> fired{0};

private:
    platform::ThreadPumpTimer inner_;
};

TEST(MixerStress, RandomVoicesAgainstThePumpThread) {
    // Every clock read moves virtual time on by 40 ms, so the device finishes buffers
    // quickly and the pump thread keeps refilling them.
    platform::HeadlessClock clock(0, 40);
    platform::HeadlessWaveOut device(clock);
    CountingTimer timer;
    SoundMixer mixer;
    mixer.Attach(MixerServices{&device, &timer, &clock, false});
    ASSERT_EQ(mixer.Open(11025, 1750), platform::WaveResult::Ok);

    std::vector<std::vector<uint8_t>> segments;
    for (int i = 0; i < 16; ++i) segments.emplace_back(static_cast<size_t>(50 + 397 * i), static_cast<uint8_t>(60 + 8 * i));

    std::mt19937 random(20240607);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int op = 0; op < 10000; ++op) {
        const int voice = pick(8);
        const auto& segment = segments[static_cast<size_t>(pick(16))];
        switch (pick(10)) {
            case 0:
            case 1:
            case 2: mixer.QueueSegment(voice, segment.data(), static_cast<int32_t>(segment.size())); break;
            case 3: mixer.QueueSegment(-1, segment.data(), static_cast<int32_t>(segment.size())); break;
            case 4:
                // A whole sound, as the sound manager queues one.
                mixer.PauseVoice(voice);
                for (int b = 0; b < 3; ++b) mixer.QueueSegment(voice, segment.data(), static_cast<int32_t>(segment.size()));
                mixer.ResumeVoice(voice);
                break;
            case 5: mixer.StopVoice(voice); break;
            case 6: mixer.Pump(); break;  // the frame loop pumps too
            case 7: mixer.VoiceIdle(voice); break;
            case 8: mixer.PauseVoice(voice); break;
            case 9: op % 97 == 0 ? mixer.StopAll() : mixer.ResumeVoice(voice); break;
        }
        if (op % 10 == 0) std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // Everything queued plays out: resume what is paused, move the device's time on
    // and pump from both threads.
    for (int v = 0; v < kMixerVoices; ++v) mixer.ResumeVoice(v);
    for (int i = 0; i < 20000 && !mixer.AllIdle(); ++i) {
        clock.Advance(150);
        mixer.Pump();
        if (i % 8 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(mixer.AllIdle());
    EXPECT_GT(timer.fired.load(), 20);
    EXPECT_GT(device.GetCounts().writes, 500);
    mixer.Detach();
    EXPECT_FALSE(device.IsOpen());
}

}  // namespace
