#pragma once
// The activity's waits. Each keeps frames running (VtrWait runs the frame step).

// Waits 1 tick at a time while some animation is still running (finished,
// endless and signal-waiting animations do not hold it).
void WaitForAnimations();
// Waits 1 tick at a time while any sound plays.
void WaitForSounds();
