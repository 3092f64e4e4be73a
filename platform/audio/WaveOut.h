// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The wave output device: one stream of 8-bit unsigned mono samples (silence 128)
// fed with buffers that the caller owns.
//
// Who calls it: only the sound mixer, always under the mixer's one lock, so calls
// never overlap; they come from the user-interface thread and from the pump timer's
// thread. The device itself plays on a thread of its own (the audio callback) and
// tells the mixer that a buffer is finished only through the buffer's done mark.
//
// Order: QueryFormat (optional) -> Open -> Prepare each buffer -> any number of
// Write / IsDone / Pause / Restart / Reset -> Unprepare each buffer -> Close.
// GetVolume, SetVolume and GetCaps may be called at any time, open or not: the
// volume belongs to the device, not to one stream, and is a gain on this program's
// own output only (the system's mixer is never touched).

#include <atomic>
#include <cstdint>

namespace platform {

// Result codes in the classic multimedia numbering, so that they can be reported as
// numbers the way the title always did.
enum class WaveResult : uint32_t {
    Ok = 0,
    Error = 1,
    BadDevice = 2,
    NoDriver = 6,
    NoMemory = 7,
    NotSupported = 8,
    BadFormat = 32,
    Unprepared = 34,
};

struct WaveFormat {
    uint16_t formatTag = 1;  // PCM
    uint16_t channels = 1;
    uint32_t samplesPerSecond = 11025;
    uint32_t averageBytesPerSecond = 11025;
    uint16_t blockAlign = 1;
    uint16_t bitsPerSample = 8;
};

// The format every device here accepts: PCM, mono, 8 bits, one byte per sample.
inline bool IsMono8BitPcm(const WaveFormat& f) {
    return f.formatTag == 1 && f.channels == 1 && f.bitsPerSample == 8 && f.blockAlign == 1 &&
           f.samplesPerSecond >= 1000 && f.samplesPerSecond <= 48000 &&
           f.averageBytesPerSecond == f.samplesPerSecond;
}

inline constexpr uint32_t kWaveDone = 1;      // the device has finished with the buffer
inline constexpr uint32_t kWavePrepared = 2;  // bound to the open device
inline constexpr uint32_t kWaveInQueue = 16;  // written and not yet done

// One buffer as the device sees it. The flags are atomic because the device's own
// thread sets the done mark while the mixer reads it.
struct WaveHeader {
    uint8_t* data = nullptr;
    uint32_t length = 0;
    std::atomic<uint32_t> flags{0};
};

struct WaveCaps {
    bool volume = false;           // a device volume can be read and set
    bool separateVolumes = false;  // left and right can differ
};

// Device volume: low 16 bits left, high 16 bits right, each 0..65535.
inline constexpr uint32_t kFullVolume = 0xFFFFFFFFu;

// The gain the volume puts on one sample. Mono output takes the mean of both halves;
// full volume leaves every sample as it is, zero gives silence.
inline uint8_t ApplyGain(uint8_t sample, uint32_t volume) {
    if (volume == kFullVolume) return sample;
    int64_t gain = (int64_t{volume & 0xFFFF} + int64_t{volume >> 16}) / 2;
    int64_t centred = int64_t{sample} - 128;
    return static_cast<uint8_t>(128 + centred * gain / 65535);
}

class IWaveOut {
public:
    virtual ~IWaveOut() = default;

    // Whether the default device would play this format; opens nothing.
    virtual WaveResult QueryFormat(const WaveFormat& format) = 0;
    virtual WaveResult Open(const WaveFormat& format) = 0;
    virtual bool IsOpen() const = 0;
    virtual WaveResult Prepare(WaveHeader& header) = 0;
    virtual WaveResult Unprepare(WaveHeader& header) = 0;
    // Queues the buffer behind those already written; clears its done mark.
    virtual WaveResult Write(WaveHeader& header) = 0;
    // The done mark: true once the device has played the whole buffer (or dropped it
    // at Reset or Close).
    virtual bool IsDone(const WaveHeader& header) = 0;
    virtual WaveResult Pause() = 0;
    virtual WaveResult Restart() = 0;
    // Stops output and marks every queued buffer done at once.
    virtual WaveResult Reset() = 0;
    virtual WaveResult Close() = 0;
    virtual WaveResult GetVolume(uint32_t* volume) = 0;
    virtual WaveResult SetVolume(uint32_t volume) = 0;
    virtual WaveResult GetCaps(WaveCaps* caps) = 0;
};

}  // namespace platform
