// SPDX-License-Identifier: GPL-3.0-or-later
#include "activity/Waits.h"

#include "calls/VtrCalls.h"

// A status of 0 means some animation still runs.
void WaitForAnimations() {
    while (VtrAnimStatus(VtrAllAnims()) == 0) VtrWait(1);
}

void WaitForSounds() {
    while (VtrIsPlaying(-1)) VtrWait(1);
}

// A voice of 0 or less returns at once, so a failed start never waits on every voice.
void WaitForVoice(int voice) {
    while (voice > 0 && VtrIsPlaying(voice)) VtrWait(1);
}
