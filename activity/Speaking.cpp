// SPDX-License-Identifier: GPL-3.0-or-later
#include "activity/Speaking.h"

#include "calls/VtrCalls.h"

bool Say(CVtrAnim* speaker, int16_t sound, bool interruptible) {
    // VtrSpeak is given a list of sounds that ends with 0, here holding one sound.
    const int16_t sounds[] = {sound, 0};
    return VtrSpeak(speaker, interruptible ? 1 : 0, 0, nullptr, sounds) != 0;
}
