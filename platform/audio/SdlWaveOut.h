// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop wave device: SDL2 audio opened at the stream's rate, unsigned 8-bit,
// mono. SDL's audio thread pulls samples from the play queue and sets the done marks;
// the device volume is a gain on this stream only. Thread-safe: the queue has its
// own lock, shared with SDL's audio callback.

#include <atomic>
#include <mutex>

#include "platform/audio/WaveOut.h"
#include "platform/audio/WaveQueue.h"

namespace platform {

class SdlWaveOut final : public IWaveOut {
public:
    SdlWaveOut() = default;
    ~SdlWaveOut() override;
    SdlWaveOut(const SdlWaveOut&) = delete;
    SdlWaveOut& operator=(const SdlWaveOut&) = delete;

    WaveResult QueryFormat(const WaveFormat& format) override;
    WaveResult Open(const WaveFormat& format) override;
    bool IsOpen() const override { return device_ != 0; }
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

private:
    static void Callback(void* self, uint8_t* stream, int length);
    bool InitAudio();
    // Says on standard error, once per device object, that there is no sound.
    void TellNoSound();

    uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 while closed
    bool audioInit_ = false;
    bool toldNoSound_ = false;
    std::mutex mutex_;
    WaveQueue queue_;
    std::atomic<uint32_t> volume_{kFullVolume};
};

}  // namespace platform
