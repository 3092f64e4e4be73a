// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The headless wave device: it plays written buffers at the open rate (11025 bytes
// per second) of the platform's clock, which for tests is the virtual headless
// clock, and records every sample it played, with silence (128) for the time in
// which nothing played, from its first Open on. Playing is worked out lazily: every
// call first plays up to the clock's present reading (each call reads the clock, so
// a loop that waits for a buffer to finish always ends). Answers can be scripted to
// refuse, for the failure paths. Thread-safe: it has its own lock.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/WaveOut.h"
#include "platform/audio/WaveQueue.h"
#include "platform/clock/Clock.h"

namespace platform {

class HeadlessWaveOut final : public IWaveOut {
public:
    // The recording stops growing here (an hour of sound), so that a test that jumps
    // the clock far ahead cannot fill the memory.
    static constexpr size_t kMaxRecording = size_t{11025} * 3600;

    explicit HeadlessWaveOut(IClock& clock) : clock_(clock) {}

    WaveResult QueryFormat(const WaveFormat& format) override;
    WaveResult Open(const WaveFormat& format) override;
    bool IsOpen() const override;
    WaveResult Prepare(WaveHeader& header) override;
    WaveResult Unprepare(WaveHeader& header) override;
    WaveResult Write(WaveHeader& header) override;
    bool IsDone(const WaveHeader& header) override;
    WaveResult Pause() override;
    WaveResult Restart() override;
    WaveResult Reset() override;
    WaveResult Close() override;
    WaveResult GetVolume(uint32_t* volume) override;
    WaveResult SetVolume(uint32_t volume) override;
    WaveResult GetCaps(WaveCaps* caps) override;

    // Scripted answers (WaveResult::Ok = accept).
    struct Script {
        WaveResult format = WaveResult::Ok;
        WaveResult open = WaveResult::Ok;
        WaveResult volume = WaveResult::Ok;  // GetVolume and SetVolume
        bool volumeCaps = true;
    };
    void SetScript(const Script& script);

    // Everything played so far, brought up to the clock's present reading.
    std::vector<uint8_t> Recording();
    bool WriteRecording(const std::string& path);
    uint32_t Rate() const;
    // How often each operation ran, for tests.
    struct Counts {
        int writes = 0, pauses = 0, restarts = 0, resets = 0, opens = 0, closes = 0;
    };
    Counts GetCounts() const;

private:
    void CatchUp();  // with mutex_ held

    IClock& clock_;
    mutable std::mutex mutex_;
    Script script_;
    WaveQueue queue_;
    bool open_ = false;
    bool started_ = false;  // the recording's time line has begun
    uint32_t rate_ = 11025;
    uint32_t volume_ = kFullVolume;
    uint32_t lastMs_ = 0;
    uint64_t carry_ = 0;  // sample-milliseconds not yet a whole sample
    std::vector<uint8_t> recording_;
    Counts counts_;
};

}  // namespace platform
