// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The walker as the child sees it: the marker that turns and slides on the
// overhead map, the figure standing in the first-person view, the turn indicator
// and the two hint arrows beside the view.

#include <cstdint>

#include "activity/Field.h"
#include "calls/VtrCalls.h"

class WalkerFigure {
public:
    static constexpr int16_t kMarkerSprite = 40;   // + marker angle 0..15
    static constexpr int16_t kFigureSprite = 60;
    static constexpr Point kFigurePlace{82, 207};

    WalkerFigure();
    ~WalkerFigure();
    WalkerFigure(const WalkerFigure&) = delete;
    WalkerFigure& operator=(const WalkerFigure&) = delete;

    // Puts the marker at once on a cell, turned to a facing.
    void PlaceMarker(Cell at, int facing);
    // Four angle changes of one sixteenth (quarter turn) or two (half turn), each
    // behind AI_WAIT_SIGNAL 2.
    void QueueMarkerTurn(bool right, bool half);
    // Three slides of 9, 9 and 10 pixels in the direction of travel, each behind
    // AI_WAIT_SIGNAL 2.
    void QueueMarkerStep(int direction);
    // The turn indicator's arrow on the first AI_SIGNAL 4 and gone on the second.
    void QueueTurnIndicator(bool right);
    // Blinks the hint arrow on that side three times.
    void BlinkHint(bool right);
    // Raises all five animations to the top of the drawing order.
    void ToFront();

    CVtrAnim* marker = nullptr;
    CVtrAnim* inView = nullptr;
    CVtrAnim* turnIndicator = nullptr;
    CVtrAnim* rightHint = nullptr;
    CVtrAnim* leftHint = nullptr;
    int16_t markerAngle = 0;
};

// The scrolling compass strip above the view; its x position says the facing.
class Compass {
public:
    static constexpr int16_t kY = 18;

    Compass();
    ~Compass();
    Compass(const Compass&) = delete;
    Compass& operator=(const Compass&) = delete;

    // Where the strip stands for a facing: 129, 67, 5, -57.
    static int16_t XFor(int facing);
    void Place(int facing);
    // Four moves behind AI_WAIT_SIGNAL 3.
    void QueueTurn(int facingBefore, bool right, bool half);

    CVtrAnim* anim = nullptr;
    int16_t x = 0;
};
