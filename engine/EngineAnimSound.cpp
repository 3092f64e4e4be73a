// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/EngineAnimSound.h"

#include "engine/VtrEngine.h"

namespace {
bool IsVoice(int voice) { return voice >= 1 && voice <= 8; }
}  // namespace

// Numbers arrive resolved (the instructions resolve them when appended). A program
// that is closing starts no sound, as for the engine's own sound calls.
int EngineAnimSound::Play(int number, int voice) {
    if (e_.closeRequested) return -1;
    return e_.audio.sound.Play(number, IsVoice(voice) ? voice : 0);
}

void EngineAnimSound::Stop(int voice) {
    if (voice == -1) e_.audio.sound.StopAll();
    else if (IsVoice(voice)) e_.audio.sound.StopVoice(voice);
}

bool EngineAnimSound::IsPlaying(int voice) { return (voice == -1 || IsVoice(voice)) && e_.audio.sound.IsPlaying(voice); }

void EngineAnimSound::Preload(int number) {
    if (e_.audio.sound.Enabled()) e_.audio.sound.Load(number);
}

void EngineAnimSound::Service() { e_.audio.sound.Pump(); }
