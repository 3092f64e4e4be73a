// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The activity's waits. Each keeps frames running (VtrWait runs the frame step).

// Waits 1 tick at a time while some animation is still running (finished,
// endless and signal-waiting animations do not hold it).
void WaitForAnimations();
// Waits 1 tick at a time while any sound plays.
void WaitForSounds();
// Waits 1 tick at a time while the voice of a sound just started plays (nothing
// when it did not start: -1 would ask about every voice).
void WaitForVoice(int voice);
