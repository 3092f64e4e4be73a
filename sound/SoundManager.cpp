// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "resources/ResMgr.h"
#include "resources/TagCode.h"

using platform::WaveResult;

uint32_t DeviceVolumeFromPercent(int32_t percent) {
    // (p / 100) × 65535 truncated toward zero; out-of-range percentages are held to 0..100.
    int32_t p = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    auto half = static_cast<uint32_t>(int64_t{p} * 65535 / 100);
    return (half << 16) | half;
}

SoundManager::SoundManager(ISoundHost& host, SoundMixer& mixer, const MixerServices& services)
    : host_(host), mixer_(mixer), services_(services) {}

SoundManager::~SoundManager() {
    // The host may be going too: it hears of no stop now.
    mixer_.StopAll();
    FreeAll(false);
    mixer_.CloseDevice();
    // The platform goes away with the engine; the mixer must not keep pumping into it.
    mixer_.Detach();
}

bool SoundManager::Open() {
    if (enabled_) {
        StopAndFreeAll();
        mixer_.CloseDevice();
        enabled_ = 0;
    }
    mixer_.Attach(services_);
    if (mixer_.Open(host_.MixerRate(), host_.LegacyMixBufferSize()) != WaveResult::Ok) return false;
    VolumeSetting volume = host_.Volume();
    if (volume.custom) mixer_.SetDeviceVolume(DeviceVolumeFromPercent(volume.percent));
    enabled_ = 1;
    return true;
}

void SoundManager::Activate(bool active) {
    if (!enabled_) return;
    if (!active) StopAll();
    mixer_.SuspendOrResume(active);
}

void SoundManager::Pump() { mixer_.Pump(); }

const LoadedSound* SoundManager::Load(int number) {
    for (const auto& sound : cache_) {
        if (sound->number == number) return sound.get();
    }
    const bool backwards = number < 0;
    const int absolute = std::abs(number);
    const int module = absolute / 1000;
    CResMgr* files = host_.SoundResMgr(absolute);
    if (!files) return nullptr;
    bool openedHere = false;
    if (!files->IsOpen()) {
        if (!host_.OpenModuleFile(module)) return nullptr;
        openedHere = true;
    }
    auto failed = [&]() -> const LoadedSound* {
        if (openedHere) host_.CloseModuleFile(module);
        return nullptr;
    };
    ResEntry* entry = files->Find(tags::SND, absolute);
    if (!entry) return failed();
    ResItemSndReader reader(*files, *entry);
    auto blocks = DecodeSnd(reader, host_.PrefsFolder());
    if (!blocks) return failed();
    if (backwards) ReverseSamples(*blocks);
    auto sound = std::make_unique<LoadedSound>();
    sound->number = static_cast<int16_t>(number);
    sound->length = static_cast<uint32_t>(TotalLength(*blocks));
    sound->blocks = std::move(*blocks);
    cache_.push_back(std::move(sound));
    return cache_.back().get();
}

int SoundManager::Play(int number, int voice) {
    const int used = Start(number, voice);
    host_.SoundStarted(number, used);
    return used;
}

int SoundManager::Start(int number, int voice) {
    if (!enabled_) return -1;
    if (voice < 1 || voice > kMixerVoices) voice = mixer_.AllocateVoice() + 1;
    const LoadedSound* sound = Load(number);
    if (!sound) return voice;
    // Paused while the blocks are queued, so that the sound starts whole.
    int v = voice - 1;
    mixer_.PauseVoice(v);
    for (const SoundBlock& block : sound->blocks) {
        // An empty block is refused by the mixer; the rest stay on the same voice.
        int used = mixer_.QueueSegment(v, block.data.get(), static_cast<int32_t>(block.length));
        if (used >= 0) v = used;
    }
    mixer_.ResumeVoice(v);
    return v + 1;
}

bool SoundManager::IsPlaying(int voice) {
    if (!enabled_) return false;
    mixer_.Pump();
    if (voice == -1) return !mixer_.AllIdle();
    return !mixer_.VoiceIdle(voice - 1);
}

void SoundManager::StopVoice(int voice) {
    if (voice == -1) {
        StopAll();
    } else if (voice >= 1 && voice <= kMixerVoices) {
        host_.SoundsStopping(voice);
        mixer_.StopVoice(voice - 1);
    }
}

void SoundManager::StopAll() {
    host_.SoundsStopping(-1);
    if (!enabled_) return;
    mixer_.StopAll();
    FreeAll(true);
}

void SoundManager::StopAndFreeAll() {
    host_.SoundsStopping(-1);
    mixer_.StopAll();
    FreeAll(false);
}

void SoundManager::FreeAll(bool onlyDiscardable) {
    // The mixer has stopped every voice, so none points into these blocks any more.
    cache_.remove_if([&](const auto& sound) { return !onlyDiscardable || sound->discardOnStop != 0; });
}

void SoundManager::PlayAndWait(int number, int32_t percent) {
    StopAll();
    if (mixer_.SetDeviceVolume(DeviceVolumeFromPercent(percent)) != WaveResult::Ok) return;
    int voice = Play(number, 0);
    for (;;) {
        if (host_.HandleOneMessage() == ISoundHost::Message::ClickOrKey) return;
        // The sound plays on after an early end; only the wait stops.
        mixer_.Pump();
        if (mixer_.VoiceIdle(voice - 1)) return;
        host_.Rest();
    }
}

namespace {

// A 150 ms tone of 880 Hz with 10 ms ramps at both ends, so it starts and stops
// without a click.
std::vector<uint8_t> MakeBeepTone(int rate) {
    const int samples = rate * 150 / 1000;
    const int ramp = std::max(1, rate / 100);
    std::vector<uint8_t> tone(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        double gain = std::min({1.0, double(i) / ramp, double(samples - 1 - i) / ramp});
        double wave = std::sin(2.0 * std::numbers::pi * 880.0 * i / rate);
        tone[static_cast<size_t>(i)] = static_cast<uint8_t>(std::lround(128.0 + 56.0 * gain * wave));
    }
    return tone;
}

}  // namespace

void SoundManager::Beep() {
    if (!enabled_) return;
    if (beepVoice_ >= 0 && !mixer_.VoiceIdle(beepVoice_)) return;
    if (beepTone_.empty()) beepTone_ = MakeBeepTone(host_.MixerRate());
    beepVoice_ = mixer_.QueueSegment(-1, beepTone_.data(), static_cast<int32_t>(beepTone_.size()));
}

bool SoundManager::OutputHasVolumeControl() {
    if (!services_.device) return false;
    platform::WaveCaps caps;
    return services_.device->GetCaps(&caps) == WaveResult::Ok && caps.volume;
}
