// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's sound calls: module-relative sound numbers resolved and handed to
// the sound manager.

#include <cstdlib>

#include "engine/VtrEngine.h"
#include "engine/Preferences.h"

int CVtrEngine::ResolveSoundNumber(int number) {
    // The magnitude is resolved; the sign (play backwards) travels on.
    int resolved = ResolveResId(std::abs(number));
    return number < 0 ? -resolved : resolved;
}

void CVtrEngine::OpenSoundOutput() {
    audio.sound.Open();  // a failure leaves the title silent
    audio.sound.OutputHasVolumeControl();
}

// A program that is closing starts no sound: a wait for one would hold the close up.
int CVtrEngine::PlaySound(int number) { return PlaySoundOnVoice(number, 0); }

int CVtrEngine::PlaySoundOnVoice(int number, int voice) {
    if (closeRequested) return -1;
    return audio.sound.Play(ResolveSoundNumber(number), voice);
}

void CVtrEngine::PreloadSound(int number) {
    if (audio.sound.Enabled()) audio.sound.Load(ResolveSoundNumber(number));
}

bool CVtrEngine::IsSoundPlaying(int voice) { return audio.sound.IsPlaying(voice); }

void CVtrEngine::StopSound(int voice) { audio.sound.StopVoice(voice); }

void CVtrEngine::StopAllSounds() { audio.sound.StopAll(); }

void CVtrEngine::FreeAllSounds() { audio.sound.StopAndFreeAll(); }

void CVtrEngine::PlaySoundAndWait(int number, int percent) {
    if (!closeRequested) audio.sound.PlayAndWait(number, percent);
}

bool CVtrEngine::OutputHasVolumeControl() { return audio.sound.OutputHasVolumeControl(); }

void CVtrEngine::ServiceSound() { audio.sound.Pump(); }

void CVtrEngine::ActivateSound(bool active) { audio.sound.Activate(active); }

void CVtrEngine::WaitForSoundsSilently() {
    while (audio.sound.IsPlaying(-1)) Rest();
}

void CVtrEngine::QueueIntroSound(int module) {
    constexpr int kIntroSound = 990;
    StopAllSounds();
    PreloadSound(kIntroSound);
    int repeats = module == GetHomeModule() ? GetIntroRepeatCount() : 1;
    for (int i = 0; i < repeats; ++i) PlaySoundOnVoice(kIntroSound, 1);
}

VolumeSetting CVtrEngine::SoundVolumePreference() {
    return VolumeSetting{preferences.prefs.customVolume != 0, preferences.prefs.volume};
}

std::string CVtrEngine::SoundPrefsFolder() {
    // An unknown preference folder makes external sound files fail to load.
    return GetPrefsDirectory(*this).value_or(std::string());
}
