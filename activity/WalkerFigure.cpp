// SPDX-License-Identifier: GPL-3.0-or-later
#include "activity/WalkerFigure.h"

#include "activity/AnimOperands.h"
#include "activity/FirstPersonView.h"
#include "activity/Signals.h"
#include "sprites/core/AnimInstr.h"

namespace {

constexpr int16_t kRightIndicator = 61;
constexpr int16_t kLeftIndicator = 62;
constexpr int16_t kRightHintSprite = 65;
constexpr int16_t kLeftHintSprite = 64;
constexpr int kHintBlinks = 3;
constexpr int16_t kHintBlinkTicks = 10;
constexpr Point kMarkerOrigin{17, 16};  // the marker's picture is placed this much up-left

}  // namespace

// inView is clipped to the view's rectangle, so the figure shows only inside the first-person
// view. The destructor deletes the five pictures in the reverse order of their creation.
WalkerFigure::WalkerFigure() {
    marker = VtrCreateAnim(0, 0, kNoSprite);
    inView = VtrCreateAnim(kFigurePlace.x, kFigurePlace.y, kFigureSprite);
    VtrAnimClip(inView, &FirstPersonView::kViewRect);
    turnIndicator = VtrCreateAnim(112, 261, kNoSprite);
    rightHint = VtrCreateAnim(265, 220, kNoSprite);
    leftHint = VtrCreateAnim(82, 220, kNoSprite);
}

WalkerFigure::~WalkerFigure() {
    for (CVtrAnim* anim : {leftHint, rightHint, turnIndicator, inView, marker}) VtrDeleteAnim(anim);
}

// There are sixteen marker angles, four per facing, so facing 2 gives angle 8 and sprite 48.
void WalkerFigure::PlaceMarker(Cell at, int facing) {
    markerAngle = static_cast<int16_t>(4 * (facing & 3));
    const Point p = MapPosition(at);
    VtrAnimInstr(marker, AI_MOVE_TO, XY(p.x - kMarkerOrigin.x, p.y - kMarkerOrigin.y));
    VtrAnimInstr(marker, AI_SET_SPRITE, static_cast<uint32_t>(kMarkerSprite + markerAngle));
}

// Adding 16 before % 16 keeps the angle in 0..15 on left turns, so angle 0 goes to 15. Four
// changes of 1 or 2 make a quarter turn (4) or a half turn (8): angle 12 turned right a quarter
// goes 13, 14, 15, 0.
void WalkerFigure::QueueMarkerTurn(bool right, bool half) {
    const int change = (right ? 1 : -1) * (half ? 2 : 1);
    for (int k = 0; k < 4; ++k) {
        markerAngle = static_cast<int16_t>((markerAngle + change + 16) % 16);
        VtrAnimInstr(marker, AI_WAIT_SIGNAL, kMarkerSignal);
        VtrAnimInstr(marker, AI_SET_SPRITE, static_cast<uint32_t>(kMarkerSprite + markerAngle));
    }
}

void WalkerFigure::QueueMarkerStep(int direction) {
    // North is up on the map: a cell further north lies 28 pixels higher.
    static constexpr int kDx[4] = {0, 1, 0, -1};
    static constexpr int kDy[4] = {-1, 0, 1, 0};
    // 9 + 9 + 10 = 28 pixels, one cell. Direction 1 slides right, 2 down and 3 left.
    for (int pixels : {9, 9, 10}) {
        VtrAnimInstr(marker, AI_WAIT_SIGNAL, kMarkerSignal);
        VtrAnimInstr(marker, AI_MOVE_BY, XY(kDx[direction & 3] * pixels, kDy[direction & 3] * pixels));
    }
}

void WalkerFigure::QueueTurnIndicator(bool right) {
    VtrAnimInstr(turnIndicator, AI_WAIT_SIGNAL, kIndicatorSignal);
    VtrAnimInstr(turnIndicator, AI_SET_SPRITE, right ? kRightIndicator : kLeftIndicator);
    VtrAnimInstr(turnIndicator, AI_WAIT_SIGNAL, kIndicatorSignal);
    VtrAnimInstr(turnIndicator, AI_SET_SPRITE, kNoSprite);
}

// Runs on its own 10-tick waits rather than on signals, so three on-off blinks take 60 ticks.
void WalkerFigure::BlinkHint(bool right) {
    CVtrAnim* hint = right ? rightHint : leftHint;
    for (int k = 0; k < kHintBlinks; ++k) {
        VtrAnimInstr(hint, AI_SET_SPRITE, right ? kRightHintSprite : kLeftHintSprite);
        VtrAnimWait(hint, kHintBlinkTicks);
        VtrAnimInstr(hint, AI_SET_SPRITE, kNoSprite);
        VtrAnimWait(hint, kHintBlinkTicks);
    }
}

void WalkerFigure::ToFront() {
    for (CVtrAnim* anim : {marker, inView, turnIndicator, rightHint, leftHint}) VtrAnimToFront(anim);
}

Compass::Compass() {
    anim = VtrCreateAnim(XFor(kNorth), kY, 57);
    static constexpr VtrRect16 kWindow{142, 18, 216, 32};
    VtrAnimClip(anim, &kWindow);
    // x mirrors the strip's position because QueueTurn computes each move from it.
    x = XFor(kNorth);
}

Compass::~Compass() { VtrDeleteAnim(anim); }

// 62 pixels per quarter turn, so four quarter turns make the 248-pixel period.
int16_t Compass::XFor(int facing) { return static_cast<int16_t>(129 - 62 * (facing & 3)); }

void Compass::Place(int facing) {
    x = XFor(facing);
    VtrAnimInstr(anim, AI_MOVE_TO, XY(x, kY));
}

void Compass::QueueTurn(int facingBefore, bool right, bool half) {
    // The strip repeats every 248 pixels: north shows at 129 and again at -119.
    static constexpr int kQuarterRight[4] = {-16, -15, -16, -15};
    for (int k = 0; k < 4; ++k) {
        // A right quarter turn moves -16, -15, -16, -15 for -62 in all, and a half turn moves -31
        // four times. Left turns flip the sign.
        int move = half ? -31 : kQuarterRight[k];
        if (!right) move = -move;
        int target = x + move;
        bool jump = false;
        // A move that leaves the range jumps to the same place on the other copy. A left half turn
        // from 129 would reach 160 and jumps to -88. A right half turn from -57 reaches -119 on
        // its second move, jumps to 129, then goes on to 67. A left quarter turn from north starts
        // at -103, and a right one from west ends at 129.
        if (half && target > 129) target = -88, jump = true;
        if (half && target < -100) target = 129, jump = true;
        if (!half && !right && facingBefore == kNorth && k == 0) target = -103, jump = true;
        if (!half && right && facingBefore == kWest && k == 3) target = 129, jump = true;
        VtrAnimInstr(anim, AI_WAIT_SIGNAL, kCompassSignal);
        if (jump) VtrAnimInstr(anim, AI_MOVE_TO, XY(target, kY));
        else VtrAnimInstr(anim, AI_MOVE_BY, XY(target - x, 0));
        x = static_cast<int16_t>(target);
    }
}
