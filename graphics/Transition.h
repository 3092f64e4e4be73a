// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screen transitions of the compositor: ways of bringing a newly composed
// surface onto the view. Timed effects keep a deadline on the millisecond clock;
// a frame that finds its deadline already passed widens the effect's steps by 2
// pixels, so slow machines finish on time with coarser steps.

#include "platform/clock/Clock.h"
#include "platform/display/Display.h"

class CDibG;

enum TransitionCode : int {
    kTransitionNone = 0,
    kTransitionBoxOpen = 1,
    kTransitionWipeRight = 2,
    kTransitionWipeLeft = 3,
    kTransitionDissolve = 4,
    kTransitionHold = 5,
    kTransitionBoxOpenToo = 7,
    kTransitionBoxClose = 8,
    kTransitionPushRight = 9,
    kTransitionPushLeft = 10,
    kTransitionSlideFromLeft = -1,
    kTransitionSlideFromRight = -2,
};

// Runs transition code, presenting surface to view. 1 when the code was handled
// (every handled effect but 5 ends with the whole surface presented), 0 otherwise.
int RunTransition(platform::IDisplay& view, platform::IClock& clock, const CDibG& surface, int code);
