// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/VantorView.h"

#include "engine/VtrEngine.h"
#include "platform/Platform.h"
#include "shell/FatalGuard.h"

// Each tick of this timer arrives at OnTimer and runs one frame step.
bool CVantorView::OnCreate() {
    engine_.Platform().events->StartTimer(kTimerPeriodMs);
    return true;
}

void CVantorView::OnFirstShow() {
    // shown_ makes a repeated first-show notice do nothing, so EngineInit runs at most once per
    // view.
    if (shown_) return;
    shown_ = true;
    Guarded(engine_, [this] { engine_.EngineInit(); });
}

void CVantorView::OnPaint() {
    Guarded(engine_, [this] { engine_.Compose(nullptr, 0); });
}

void CVantorView::OnTimer() {
    Guarded(engine_, [this] { engine_.FrameStep(); });
}

void CVantorView::OnKeyDown(uint32_t key) {
    Guarded(engine_, [this, key] { engine_.HandleKey(key); });
}

void CVantorView::OnKeyUp(uint32_t key) {
    Guarded(engine_, [this, key] { engine_.HandleKeyUp(key); });
}

void CVantorView::OnLeftButtonUp() {
    Guarded(engine_, [this] { engine_.HandleMouseUp(); });
}

void CVantorView::OnRightButton(bool down) {
    Guarded(engine_, [this, down] { engine_.HandleRightButton(down); });
}

void CVantorView::OnLeftButton(Point point) {
    Guarded(engine_, [this, point] { engine_.HandleClick(point); });
}

void CVantorView::OnSetCursor() {
    // Any nonzero busyDepth shows the wait pointer, so nested busy sections keep it until the
    // outermost one ends.
    engine_.Platform().cursor->Set(engine_.input.busyDepth == 0 ? platform::CursorShape::Arrow
                                                          : platform::CursorShape::Wait);
}

void CVantorView::OnDestroy() {
    // destroyed_ keeps a second destroy notice from running EngineShutdown again.
    if (destroyed_) return;
    destroyed_ = true;
    // Stop the timer whatever the shutdown does.
    struct StopTimer {
        CVtrEngine& engine;
        // The destructor runs when OnDestroy returns or when an exception leaves Guarded, so the
        // timer is stopped even if shutdown fails.
        ~StopTimer() { engine.Platform().events->StopTimer(); }
    } stop{engine_};
    Guarded(engine_, [this] { engine_.EngineShutdown(); });
}
