// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SoundMixer: the title's software mixer. It owns the program's one wave output
// stream, mixes up to eight voices of 8-bit unsigned mono samples into a ring of
// three output buffers and keeps the ring fed from a periodic pump timer. Callers
// hand it ready-decoded segments, which it only points into: they must stay alive
// until their voice is idle or stopped.
//
// Threads: the pump runs on the pump timer's thread and, directly, on the
// user-interface thread (frame and wait loops); every other operation runs on the
// user-interface thread. One lock serialises the pump and every operation, so no
// buffer is filled while a voice's segments change or the device is reset.
//
// Order: Attach (the platform's device, timer and clock) -> Open -> play ->
// CloseDevice or Suspend/Resume -> Detach. The program has exactly one mixer,
// theMixer; tests make their own.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/audio/PumpTimer.h"
#include "platform/audio/WaveOut.h"
#include "platform/clock/Clock.h"

inline constexpr int kMixerVoices = 8;
inline constexpr int kMaxSegments = 32;
inline constexpr int kMixBufferCount = 3;
inline constexpr uint32_t kFinePumpPeriodMs = 16;
inline constexpr uint32_t kCoarsePumpPeriodMs = 55;
// Buffer bytes per 11025 Hz when the coarse timer drives the pump.
inline constexpr int32_t kCoarseBufferSize = 3400;

// 512 entries: entry k is k - 128 clamped to 0..255, so that MixTable[s + d] is the
// sum of two samples around the silence level 128, saturated.
using MixTable = std::array<uint8_t, 512>;
MixTable BuildMixTable();

// One voice.
struct MixerChannel {
    int16_t number = 0;
    int16_t lingerCount = 0;  // above 0 while busy; 2 after every queued segment
    int32_t paused = 0;
    int32_t segmentEnded = 0;
    int32_t reserved = 0;
    std::array<const uint8_t*, kMaxSegments> segmentData{};
    std::array<int32_t, kMaxSegments> segmentLengths{};
    int16_t segmentCount = 0;
    const uint8_t* readPointer = nullptr;
    int16_t currentSegment = 0;
    int32_t offsetInSegment = 0;
    int32_t chunkSize = 0;
};

// One output buffer and its wave header.
struct MixBuffer {
    uint16_t index = 0;
    bool prepared = false;
    bool queued = false;
    int32_t size = 0;
    platform::WaveHeader header;
    std::unique_ptr<uint8_t[]> samples;
};

// The platform services the mixer plays through, and the host condition that
// selects legacy buffer sizing and the coarse timer.
struct MixerServices {
    platform::IWaveOut* device = nullptr;
    platform::IPumpTimer* timer = nullptr;
    platform::IClock* clock = nullptr;
    bool legacyHost = false;
};

class SoundMixer {
public:
    SoundMixer();
    ~SoundMixer();
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    // Gives the mixer its platform; a mixer already attached is detached first.
    void Attach(const MixerServices& services);
    // Stops the timer, closes the device, frees the buffers and forgets the platform.
    void Detach();

    // Opens device, buffers and pump timer; WaveResult::Ok or the first refusal.
    platform::WaveResult Open(int rate, int legacyBufferSize);
    // True if a device was open.
    bool CloseDevice();
    // false: give up timer, device and buffers; true: take them back if closed.
    void SuspendOrResume(bool resume);

    int AllocateVoice();
    // Voice used, or -1 when refused. voice -1 allocates one.
    int QueueSegment(int voice, const uint8_t* data, int32_t length);
    void PauseVoice(int voice);
    void ResumeVoice(int voice);
    void StopVoice(int voice);
    void StopAll();
    bool VoiceIdle(int voice);
    bool AllIdle();
    void Pump();
    platform::WaveResult SetDeviceVolume(uint32_t volume);

    // State, for the sound manager and tests.
    bool IsOpen();
    bool OutputRunning();
    uint16_t QueuedMask();
    int32_t BufferSize();
    bool UsingWindowTimer();
    bool LegacyMode();
    MixerChannel Channel(int voice);
    uint32_t StartTime(int voice);

private:
    using Lock = std::unique_lock<std::mutex>;

    // Every helper below runs with lock_ held.
    void StopTimers(Lock& lock);
    platform::WaveResult StartTimer();
    bool AllocateBuffers(int32_t size);
    bool PrepareBuffers();
    void FreeBuffers();
    bool CloseDeviceLocked();
    platform::WaveResult OpenDeviceLocked();
    int AllocateVoiceLocked();
    void StopVoiceLocked(MixerChannel& voice);
    void StartOutput();
    bool Fill(MixBuffer& buffer);
    uint32_t Now();

    struct Chunk {
        const uint8_t* data = nullptr;
        int32_t length = 0;
        bool endsSegment = false;
    };
    static bool TakeChunk(MixerChannel& voice, int32_t offset, Chunk* chunk);
    void MixInto(uint8_t* dest, const uint8_t* src, int32_t length) const;

    std::mutex lock_;
    MixerServices services_;
    MixTable mixTable_;

    // Fields of the mixer, in the order the framework keeps them.
    int32_t legacyMode_ = 0;
    int32_t pumpBusy_ = 0;
    int32_t windowTimerInUse_ = 0;
    bool deviceOpen_ = false;
    platform::WaveFormat format_;
    int32_t outputRunning_ = 0;
    int16_t nextBuffer_ = 0;
    uint32_t savedDeviceVolume_ = platform::kFullVolume;
    int16_t allocationCursor_ = 0;
    std::array<MixerChannel, kMixerVoices> voices_;
    std::array<uint32_t, kMixerVoices> startTimes_{};
    std::unique_ptr<MixBuffer[]> buffers_;
    uint16_t queuedMask_ = 0;
    int16_t bufferCount_ = 0;
    int32_t bufferSize_ = 0;
    uint32_t fineTimerId_ = 0;
    uint32_t coarseTimerId_ = 0;
    uint32_t timerResolution_ = 0;
};

// The program's one mixer.
extern SoundMixer theMixer;
