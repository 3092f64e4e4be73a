// SPDX-License-Identifier: GPL-3.0-or-later
// The activity's sound calls: each a forward to the engine's sound calls, which
// resolve module-relative numbers and keep the sign (backwards) of a negative one.

#include "calls/VtrCalls.h"
#include "engine/VtrEngine.h"

void VtrStopAllSounds() { theEngine->StopAllSounds(); }

int VtrPlaySoundOn(int16_t sound, int voice) { return theEngine->PlaySoundOnVoice(sound, voice); }

int VtrPlaySound(int16_t sound) { return theEngine->PlaySound(sound); }

void VtrPreloadSound(int16_t sound) { theEngine->PreloadSound(sound); }

void VtrFreeSounds() { theEngine->FreeAllSounds(); }

int16_t VtrIsPlaying(int voice) { return theEngine->IsSoundPlaying(voice) ? 1 : 0; }

int16_t VtrHasVolumeControl() { return theEngine->OutputHasVolumeControl() ? 1 : 0; }

void VtrPlaySoundAndWait(int16_t sound, int16_t percent) {
    theEngine->PlaySoundAndWait(theEngine->ResolveSoundNumber(sound), percent);
}
