// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog/SliderTrack.h"

#include <algorithm>
#include <utility>

// Goes through SetRange so that the default position 0 is clamped into the range (a range of
// 10..20 starts at 10) and the step is worked out from the width.
SliderTrack::SliderTrack(int trackWidth, int minimum, int maximum) : trackWidth_(trackWidth) {
    SetRange(minimum, maximum);
}

void SliderTrack::UpdateStep() {
    const int range = maximum_ - minimum_;
    // For example, a track 108 pixels wide with range 0..10 gives (100 * 100) / 10 = 1000
    // hundredths, 10 pixels a position. An empty range (minimum equal to maximum) gives step 0,
    // and the thumb then stays at the left end.
    step_ = range > 0 ? std::max(0, trackWidth_ - 8) * 100 / range : 0;
}

void SliderTrack::SetTrackWidth(int width) {
    trackWidth_ = std::max(0, width);
    UpdateStep();
}

void SliderTrack::SetRange(int minimum, int maximum) {
    if (maximum < minimum) std::swap(minimum, maximum);
    minimum_ = minimum;
    maximum_ = maximum;
    UpdateStep();
    // Re-clamps the current position, because the new range may no longer hold it.
    SetPosition(position_);
}

void SliderTrack::SetPosition(int position) { position_ = std::clamp(position, minimum_, maximum_); }

// Rounded up, so that truncating the thumb's place back to a position gives the
// same position (a press and release on the thumb leaves it where it was).
int SliderTrack::LeftOf(int position) const { return ((position - minimum_) * step_ + 99) / 100; }

int SliderTrack::ThumbLeft() const { return grab_ ? dragLeft_ : LeftOf(position_); }

void SliderTrack::Press(int x) {
    // Release compares against this value. A press beside the thumb moves the position at once,
    // but the change is only answered when the button comes up.
    pressedAt_ = position_;
    const int left = LeftOf(position_);
    if (x < left) {
        SetPosition(position_ - 1);
    } else if (x >= left + kThumbWidth) {
        SetPosition(position_ + 1);
    } else {
        grab_ = x - left;
        dragLeft_ = left;
    }
}

void SliderTrack::Move(int x) {
    if (grab_) dragLeft_ = std::clamp(x - *grab_, 0, MaxLeft());
}

std::optional<int> SliderTrack::Release(int x) {
    if (grab_) {
        Move(x);
        grab_.reset();
        // Truncates. With a step of 333, position 3 stands at (999 + 99) / 100 = 10, and 10 * 100
        // / 333 gives 3 back.
        if (step_ > 0) SetPosition(minimum_ + dragLeft_ * 100 / step_);
    }
    if (position_ == pressedAt_) return std::nullopt;
    // Resets the baseline so that a later release without a new press reports nothing.
    pressedAt_ = position_;
    return position_;
}

std::optional<int> SliderTrack::Arrow(int direction) {
    const int before = position_;
    SetPosition(position_ + (direction < 0 ? -1 : 1));
    if (position_ == before) return std::nullopt;
    return position_;
}
