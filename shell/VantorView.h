// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title's view: the 640 x 480 client of the main frame. It turns window
// messages into engine calls: its 55 ms timer runs the frame step, paints compose
// the screen (the first one starts the title), keys and left clicks go to the
// engine's handlers. Every engine call is guarded.

#include <cstdint>

#include "base/Types.h"
#include "platform/events/Events.h"

class CVtrEngine;

class CVantorView {
public:
    static constexpr uint32_t kTimerPeriodMs = 55;

    explicit CVantorView(CVtrEngine& engine) : engine_(engine) {}

    // Window created: start timer 1.
    bool OnCreate();
    // First showing: EngineInit.
    void OnFirstShow();
    void OnPaint();
    void OnTimer();
    void OnKeyDown(uint32_t key);
    void OnKeyUp(uint32_t key);
    void OnLeftButtonUp();
    void OnRightButton(bool down);
    // Left button down and left double click both reach here.
    void OnLeftButton(Point point);
    // The pointer over the view: arrow, or the wait pointer while busy.
    void OnSetCursor();
    // Destroyed: EngineShutdown, timer stopped.
    void OnDestroy();

    bool Shown() const { return shown_; }
    bool Destroyed() const { return destroyed_; }

private:
    CVtrEngine& engine_;
    bool shown_ = false;
    bool destroyed_ = false;
};
