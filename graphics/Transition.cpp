// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/Transition.h"

#include <algorithm>

#include "graphics/DibG.h"

namespace {

// Frames on a millisecond deadline that starts now.
class Pacer {
public:
    // The deadline starts at the current time, so the first Wait returns at once and reports a
    // catch-up.
    Pacer(platform::IClock& clock, uint32_t frameMs) : clock_(clock), deadline_(clock.Milliseconds()), frame_(frameMs) {}
    // Waits for the frame's deadline; true when it had already passed (catch up).
    bool Wait() {
        bool waited = false;
        for (;;) {
            // Subtracting unsigned values and casting to signed keeps the wait correct when the
            // millisecond count wraps.
            int32_t left = static_cast<int32_t>(deadline_ - clock_.Milliseconds());
            if (left <= 0) break;
            waited = true;
            // The final two milliseconds are spun out rather than slept, so a sleep cannot
            // overshoot the deadline.
            if (left > 2) clock_.Sleep(1);
        }
        // The next deadline follows the last one, not the current time, so after a late frame Wait
        // keeps returning true until the effect catches up.
        deadline_ += frame_;
        return !waited;
    }

private:
    platform::IClock& clock_;
    uint32_t deadline_;
    uint32_t frame_;
};

class Effect {
public:
    Effect(platform::IDisplay& view, platform::IClock& clock, const CDibG& surface)
        : view_(view), clock_(clock), surface_(surface), w_(surface.GetWidth()), h_(surface.GetHeight()),
          W_(w_ - 2), H_(h_ - 2) {}

    void BoxOpen();
    void Wipe(bool toRight);
    void BoxClose();
    void Push(bool toRight);
    void Slide(bool fromLeft);
    void ShowAll() { Show({0, 0, w_, h_}); }

private:
    void Show(const Rect& r) { surface_.StretchToDevice(view_, r, r); }
    void ShowFrom(const Rect& source, const Rect& to) { surface_.StretchToDevice(view_, to, source); }

    platform::IDisplay& view_;
    platform::IClock& clock_;
    const CDibG& surface_;
    const int w_;
    const int h_;
    const int W_;
    const int H_;
};

void Effect::BoxOpen() {
    // The box starts at a 24th of the size, at least 1: on 640 by 480, W_ = 638 gives sx = 26 and
    // sy = 19, and the box is {306, 229, 332, 248}.
    int sx = std::max(1, W_ / 24);
    int sy = std::max(1, H_ / 24);
    const int cx = (W_ - sx) / 2;
    const int cy = (H_ - sy) / 2;
    Rect box{cx, cy, cx + sx, cy + sy};
    Show(box);
    view_.Flush();
    Pacer pacer(clock_, 20);
    for (;;) {
        if (pacer.Wait()) {
            sx += 2;
            sy += 2;
        }
        // Only the ring between the previous box and the grown one is shown: full-width strips
        // above and below, and side strips between the old top and bottom.
        Rect grown{box.left - sx, box.top - sy, box.right + sx, box.bottom + sy};
        Show({grown.left, grown.top, grown.right, box.top});
        Show({grown.left, box.bottom, grown.right, grown.bottom});
        Show({grown.left, box.top, box.left, box.bottom});
        Show({box.right, box.top, grown.right, box.bottom});
        view_.Flush();
        box = grown;
        // The loop stops once the top edge reaches 0; ShowAll in RunTransition then shows whatever
        // is left.
        if (grown.top <= 0) break;
    }
}

void Effect::Wipe(bool toRight) {
    int s = 8;
    Pacer pacer(clock_, 12);
    // The strip widens by 2 on each late frame, and the loop ends before a strip would reach W_.
    for (int revealed = 0; s + revealed < W_; revealed += s) {
        if (pacer.Wait()) s += 2;
        Show(toRight ? Rect{revealed, 0, revealed + s, h_} : Rect{w_ - revealed - s, 0, w_ - revealed, h_});
        view_.Flush();
    }
}

void Effect::BoxClose() {
    int sx = std::max(1, W_ / 24);
    int sy = std::max(1, H_ / 24);
    Rect box{0, 0, w_, h_};
    Pacer pacer(clock_, 20);
    // Each pass shows the edge strips of the remaining box and shrinks it; it stops once the top
    // and bottom strips would meet.
    while (box.top + sy < box.bottom - sy) {
        if (pacer.Wait()) {
            sx += 2;
            sy += 2;
        }
        Show({box.left, box.top, box.right, box.top + sy});
        Show({box.left, box.bottom - sy, box.right, box.bottom});
        Show({box.left, box.top, box.left + sx, box.bottom});
        Show({box.right - sx, box.top, box.right, box.bottom});
        view_.Flush();
        box = {box.left + sx, box.top + sy, box.right - sx, box.bottom - sy};
    }
}

void Effect::Push(bool toRight) {
    int s = 8;
    Pacer pacer(clock_, 12);
    for (int pushed = 0; s + pushed < W_; pushed += s) {
        if (pacer.Wait()) s += 2;  // the strip widens with the scroll distance
        if (toRight) {
            // The view's columns are moved right by s, and the next source strip, taken moving in
            // from the right end, goes into the freed columns at the left.
            view_.CopyWithin({0, 0, W_ - s, h_}, {s, 0});
            ShowFrom({w_ - pushed - s, 0, w_ - pushed, h_}, {0, 0, s, h_});
        } else {
            // Columns from 2 + s on are moved left by s to start at column 2, and the next source
            // strip from the left goes in at the right edge.
            view_.CopyWithin({w_ - W_ + s, 0, w_, h_}, {w_ - W_, 0});
            ShowFrom({pushed, 0, pushed + s, h_}, {w_ - s, 0, w_, h_});
        }
        view_.Flush();
    }
}

void Effect::Slide(bool fromLeft) {
    // Two columns per frame with no pacer, so the speed is set by how fast the view draws and
    // flushes.
    for (int x = 0; x < W_; x += 2) {
        if (fromLeft) {
            view_.CopyWithin({0, 0, x, h_}, {2, 0});
            ShowFrom({w_ - x - 2, 0, w_ - x, h_}, {0, 0, 2, h_});
        } else {
            view_.CopyWithin({w_ - x, 0, w_, h_}, {w_ - x - 2, 0});
            ShowFrom({x, 0, x + 2, h_}, {w_ - 2, 0, w_, h_});
        }
        view_.Flush();
    }
}

}  // namespace

int RunTransition(platform::IDisplay& view, platform::IClock& clock, const CDibG& surface, int code) {
    // Hold reports success without drawing, even for a surface that is not valid.
    if (code == kTransitionHold) return 1;
    if (!surface.IsValid()) return 0;
    Effect effect(view, clock, surface);
    switch (code) {
        case kTransitionBoxOpen:
        case kTransitionBoxOpenToo: effect.BoxOpen(); break;
        case kTransitionWipeRight: effect.Wipe(true); break;
        case kTransitionWipeLeft: effect.Wipe(false); break;
        case kTransitionBoxClose: effect.BoxClose(); break;
        case kTransitionPushRight: effect.Push(true); break;
        case kTransitionPushLeft: effect.Push(false); break;
        case kTransitionSlideFromLeft: effect.Slide(true); break;
        case kTransitionSlideFromRight: effect.Slide(false); break;
        default: return 0;  // 4 needs a saved screen this title never keeps; others are unknown
    }
    // The full show covers whatever the effect's last frame left out.
    effect.ShowAll();
    return 1;
}
