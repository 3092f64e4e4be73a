// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The adult options behind a held key chord: where they are locked (the classroom
// lock, or the adult option "Hold the keys for 3 seconds before these options"),
// Ctrl+Shift+A (or Ctrl+Alt+A) opens them only once held for kHoldMs. A ring round
// the pointer fills clockwise while the keys are held; let go early and it goes,
// and nothing happens. Pure state on the time and the keys it is given, and the
// ring's drawing.

#include <cstdint>

#include "base/Types.h"

class CDibG;
class DirtyList;

class OptionsHold {
public:
    static constexpr uint32_t kHoldMs = 3000;
    static constexpr int kRadius = 22;
    static constexpr int kThickness = 6;
    // Static colours of every palette the title shows: the filled part yellow, the
    // part still to fill dark grey, edged with black.
    static constexpr uint8_t kFilled = 251;
    static constexpr uint8_t kEmpty = 248;
    static constexpr uint8_t kEdge = 0;

    enum class Outcome { None, Holding, Complete, LetGo };

    // The chord went down at now with the pointer at a point of the screen (a
    // chord already being held goes on: a held key repeats).
    void Start(uint32_t now, Point pointer);
    bool Active() const { return active_; }
    // At each frame step: whether the chord is still held. Complete once, when it
    // has been held kHoldMs; LetGo when it was let go sooner. Either ends the hold.
    Outcome Tick(uint32_t now, bool held);
    // The share of the hold done, 0..1.
    double Filled(uint32_t now) const;
    // The rectangle the ring covers; empty when no hold is on.
    Rect RingRect() const;
    // The ring as it is at now, inside the dirty areas.
    void Draw(CDibG& surface, const DirtyList& dirty, uint32_t now) const;

private:
    bool active_ = false;
    uint32_t since_ = 0;
    Point centre_{};
};
