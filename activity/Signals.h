// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The signals with which the walker's conductor keeps the pictures in step: each
// picture queues its changes behind AI_WAIT_SIGNAL of its own number, and the
// conductor's AI_SIGNAL releases them, one frame at a time.

enum ConductorSignal : int {
    kViewSignal = 1,          // the first-person view's layers and items
    kMarkerSignal = 2,        // the map marker
    kCompassSignal = 3,       // the compass strip
    kIndicatorSignal = 4,     // the turn indicator
    kBumpPictureSignal = 5,   // the bump's own picture
    kBumpFigureSignal = 6,    // the in-view figure during a bump
};
