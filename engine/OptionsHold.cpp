// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/OptionsHold.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "graphics/DibG.h"
#include "graphics/DirtyList.h"

void OptionsHold::Start(uint32_t now, Point pointer) {
    if (active_) return;
    active_ = true;
    since_ = now;
    centre_ = pointer;
}

// Unsigned subtraction measures the elapsed time correctly even across a wrap of now. Starting at
// 1000, a now of 3999 still gives Holding and 4000 gives Complete.
OptionsHold::Outcome OptionsHold::Tick(uint32_t now, bool held) {
    if (!active_) return Outcome::None;
    if (!held) {
        active_ = false;
        return Outcome::LetGo;
    }
    if (now - since_ < kHoldMs) return Outcome::Holding;
    active_ = false;
    return Outcome::Complete;
}

// For example, 1500 ms into the hold gives 0.5; the value is capped at 1.
double OptionsHold::Filled(uint32_t now) const {
    if (!active_) return 0.0;
    return std::min(1.0, static_cast<double>(now - since_) / kHoldMs);
}

// The outer radius plus one pixel of margin, with exclusive right and bottom edges. A centre of
// (100, 100) gives 77,77 to 124,124.
Rect OptionsHold::RingRect() const {
    if (!active_) return {};
    const int r = kRadius + 1;
    return {centre_.x - r, centre_.y - r, centre_.x + r + 1, centre_.y + r + 1};
}

// Only pixels inside both the dirty areas and the surface are redrawn. The band runs from radius
// 16 to 22, with a half-pixel black edge on both borders. Inside the band, a pixel is yellow when
// its clockwise share of the turn is at most the filled share.
void OptionsHold::Draw(CDibG& surface, const DirtyList& dirty, uint32_t now) const {
    const Rect ring = RingRect();
    if (ring.IsEmpty() || !dirty.Intersects(ring)) return;
    const Rect area = dirty.ClipUnion(ring).Intersect({0, 0, surface.GetWidth(), surface.GetHeight()});
    const double filled = Filled(now);
    const double inner = kRadius - kThickness;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const double dx = x - centre_.x;
            const double dy = y - centre_.y;
            const double distance = std::sqrt(dx * dx + dy * dy);
            if (distance > kRadius + 0.5 || distance < inner - 0.5) continue;
            if (distance > kRadius - 0.5 || distance < inner + 0.5) {
                surface.SetPixelXY(x, y, kEdge);
                continue;
            }
            // Clockwise from twelve o'clock.
            double turn = std::atan2(dx, -dy) / (2 * std::numbers::pi);
            // atan2 gives -0.5..0.5 turns here; negative values are shifted so nine o'clock is
            // 0.75.
            if (turn < 0) turn += 1.0;
            surface.SetPixelXY(x, y, turn <= filled ? kFilled : kEmpty);
        }
    }
}
