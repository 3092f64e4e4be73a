// SPDX-License-Identifier: GPL-3.0-or-later
// Mixing one output buffer (1378 samples, 125 ms) with 1 and with 8 voices. Reports
// samples mixed per second and how many times faster than real time (11025 samples
// per second) that is.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/HeadlessPumpTimer.h"
#include "platform/audio/WaveQueue.h"
#include "platform/clock/Clock.h"
#include "platform/clock/HeadlessClock.h"
#include "sound/SoundMixer.h"

namespace {

// A device that finishes every buffer the moment it is written, so that every pump
// mixes one buffer and nothing else is measured.
class InstantWaveOut final : public platform::IWaveOut {
public:
    platform::WaveResult QueryFormat(const platform::WaveFormat&) override { return platform::WaveResult::Ok; }
    platform::WaveResult Open(const platform::WaveFormat&) override {
        open_ = true;
        return platform::WaveResult::Ok;
    }
    bool IsOpen() const override { return open_; }
    platform::WaveResult Prepare(platform::WaveHeader& h) override { return platform::PrepareHeader(h); }
    platform::WaveResult Unprepare(platform::WaveHeader& h) override { return platform::UnprepareHeader(h); }
    // Write marks the header done at once, so IsDone is true immediately and each Pump mixes
    // exactly one buffer without waiting on playback.
    platform::WaveResult Write(platform::WaveHeader& h) override {
        // fetch_or sets the done bit atomically and keeps any other flag bits already on the
        // header.
        h.flags.fetch_or(platform::kWaveDone);
        return platform::WaveResult::Ok;
    }
    bool IsDone(const platform::WaveHeader& h) override { return (h.flags.load() & platform::kWaveDone) != 0; }
    platform::WaveResult Pause() override { return platform::WaveResult::Ok; }
    platform::WaveResult Restart() override { return platform::WaveResult::Ok; }
    platform::WaveResult Reset() override { return platform::WaveResult::Ok; }
    platform::WaveResult Close() override {
        open_ = false;
        return platform::WaveResult::Ok;
    }
    // The volume is always reported as full, so the mixer never scales its output down here.
    platform::WaveResult GetVolume(uint32_t* v) override {
        *v = platform::kFullVolume;
        return platform::WaveResult::Ok;
    }
    platform::WaveResult SetVolume(uint32_t) override { return platform::WaveResult::Ok; }
    platform::WaveResult GetCaps(platform::WaveCaps* c) override {
        *c = {true, false};
        return platform::WaveResult::Ok;
    }

private:
    bool open_ = false;
};

// state.range(0) is the number of voices, 1 or 8 as registered below; the services are declared
// before the mixer, so they outlive it.
void MixOneBuffer(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    platform::HeadlessClock clock;
    InstantWaveOut device;
    platform::HeadlessPumpTimer timer;
    SoundMixer mixer;
    mixer.Attach(MixerServices{&device, &timer, &clock, false});
    // If the mixer cannot open, the run is skipped with an error instead of timing pumps that mix
    // nothing.
    if (mixer.Open(11025, 1750) != platform::WaveResult::Ok) {
        state.SkipWithError("mixer did not open");
        return;
    }
    // 32 segments of 10240 samples per voice: about 237 buffers before they run out.
    std::vector<uint8_t> samples(10240);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint8_t>(96 + (i * 7) % 64);
    // refill stops every voice, then gives each voice all kMaxSegments segments while it is
    // paused, and resumes it after the last one is queued.
    auto refill = [&] {
        mixer.StopAll();
        for (int v = 0; v < voices; ++v) {
            mixer.PauseVoice(v);
            for (int s = 0; s < kMaxSegments; ++s) mixer.QueueSegment(v, samples.data(), 10240);
            mixer.ResumeVoice(v);
        }
    };
    refill();
    int64_t pumps = 0;
    for (auto _ : state) {
        mixer.Pump();
        // Refilling every 200 pumps stays below the roughly 237 buffers a full queue lasts, so the
        // voices never run dry; the refill is kept out of the timed part.
        if (++pumps % 200 == 0) {
            state.PauseTiming();
            refill();
            state.ResumeTiming();
        }
    }
    // Samples mixed are iterations times the buffer size. As a rate, x_realtime is divided by
    // elapsed seconds: 1000 pumps of 1378 samples are 1,378,000 / 11025 = 125 s of sound, and
    // mixed in 0.1 s that is 1250 times real time.
    const double samplesMixed = static_cast<double>(state.iterations()) * mixer.BufferSize();
    state.SetItemsProcessed(static_cast<int64_t>(samplesMixed));
    state.counters["x_realtime"] = benchmark::Counter(samplesMixed / 11025.0, benchmark::Counter::kIsRate);
    // The mixer lets go of the device, timer and clock before the locals are destroyed.
    mixer.Detach();
}
BENCHMARK(MixOneBuffer)->Arg(1)->Arg(8);

}  // namespace
