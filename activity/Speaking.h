// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Character speech of the activity: one sound said with lip sync by a character.

#include <cstdint>

class CVtrAnim;

// The character says the sound. Interruptible speech ends at a click, which stays in
// the queue for the normal click handling; answers true when it was cut short.
bool Say(CVtrAnim* speaker, int16_t sound, bool interruptible);
