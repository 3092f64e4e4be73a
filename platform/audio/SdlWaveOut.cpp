// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/SdlWaveOut.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <cstdio>

namespace platform {

namespace {
// About 23 ms per callback at 11025 Hz: short enough to follow the mixer's buffers
// closely, long enough not to starve.
constexpr Uint16 kCallbackSamples = 256;

// The ALSA library writes its own lines to standard error when there is no sound
// card ("ALSA lib confmisc.c:855:(parse_card) cannot find card '0'", eight of them)
// before SDL reports the failure; the title says it in one line of its own
// (TellNoSound). SDL loads the same ALSA library, so a handler set here quiets it.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

SdlWaveOut::~SdlWaveOut() {
    if (device_ != 0) Close();
    if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlWaveOut::InitAudio() {
    if (!audioInit_) {
        snd_lib_error_set_handler(QuietAlsa);
        audioInit_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    return audioInit_;
}

void SdlWaveOut::Callback(void* self, uint8_t* stream, int length) {
    auto* device = static_cast<SdlWaveOut*>(self);
    std::lock_guard lock(device->mutex_);
    device->queue_.Play(stream, static_cast<size_t>(length), device->volume_.load());
}

void SdlWaveOut::TellNoSound() {
    if (toldNoSound_) return;
    toldNoSound_ = true;
    std::fprintf(stderr, "marbleknot: no sound output (%s); the title plays on without sound\n", SDL_GetError());
}

WaveResult SdlWaveOut::QueryFormat(const WaveFormat& format) {
    if (!InitAudio()) {
        TellNoSound();
        return WaveResult::NoDriver;
    }
    return IsMono8BitPcm(format) ? WaveResult::Ok : WaveResult::BadFormat;
}

WaveResult SdlWaveOut::Open(const WaveFormat& format) {
    if (device_ != 0) return WaveResult::Error;
    if (!InitAudio()) {
        TellNoSound();
        return WaveResult::NoDriver;
    }
    if (!IsMono8BitPcm(format)) return WaveResult::BadFormat;
    {
        std::lock_guard lock(mutex_);
        queue_ = WaveQueue();
    }
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(format.samplesPerSecond);
    want.format = AUDIO_U8;
    want.channels = 1;
    want.samples = kCallbackSamples;
    want.callback = &SdlWaveOut::Callback;
    want.userdata = this;
    // No allowed changes: SDL converts to whatever the hardware wants.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (id == 0) {
        TellNoSound();
        return WaveResult::BadDevice;
    }
    device_ = id;
    SDL_PauseAudioDevice(id, 0);
    return WaveResult::Ok;
}

WaveResult SdlWaveOut::Prepare(WaveHeader& header) {
    return device_ != 0 ? PrepareHeader(header) : WaveResult::BadDevice;
}

WaveResult SdlWaveOut::Unprepare(WaveHeader& header) {
    return device_ != 0 ? UnprepareHeader(header) : WaveResult::BadDevice;
}

WaveResult SdlWaveOut::Write(WaveHeader& header) {
    if (device_ == 0) return WaveResult::BadDevice;
    std::lock_guard lock(mutex_);
    return queue_.Write(header);
}

bool SdlWaveOut::IsDone(const WaveHeader& header) { return (header.flags.load() & kWaveDone) != 0; }

WaveResult SdlWaveOut::Pause() {
    if (device_ == 0) return WaveResult::BadDevice;
    std::lock_guard lock(mutex_);
    queue_.SetPaused(true);
    return WaveResult::Ok;
}

WaveResult SdlWaveOut::Restart() {
    if (device_ == 0) return WaveResult::BadDevice;
    std::lock_guard lock(mutex_);
    queue_.SetPaused(false);
    return WaveResult::Ok;
}

WaveResult SdlWaveOut::Reset() {
    if (device_ == 0) return WaveResult::BadDevice;
    std::lock_guard lock(mutex_);
    queue_.Reset();
    return WaveResult::Ok;
}

WaveResult SdlWaveOut::Close() {
    if (device_ == 0) return WaveResult::BadDevice;
    // Waits for a running callback; none runs after it.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    std::lock_guard lock(mutex_);
    queue_.Reset();
    return WaveResult::Ok;
}

WaveResult SdlWaveOut::GetVolume(uint32_t* volume) {
    if (volume) *volume = volume_.load();
    return WaveResult::Ok;
}

WaveResult SdlWaveOut::SetVolume(uint32_t volume) {
    volume_.store(volume);
    return WaveResult::Ok;
}

WaveResult SdlWaveOut::GetCaps(WaveCaps* caps) {
    if (caps) *caps = WaveCaps{true, false};
    return WaveResult::Ok;
}

}  // namespace platform
