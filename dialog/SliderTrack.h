// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The slider's rules, apart from its drawing: integer positions minimum..maximum on
// a horizontal track; a thumb kThumbWidth pixels wide whose left edge stands
// (position - minimum) steps from the track's left end; a step of
// (track width - 8) / (maximum - minimum) pixels, kept in hundredths.
//
// The thumb of a position stands at the step's pixel rounded up, so that the
// truncation below gives that position back.
//
// A press on the track left of the thumb moves one position down, right of it one
// up; a press on the thumb drags it, and the release makes the position the step at
// or below the thumb (truncation). Left and Right move one position within the
// range. A change made by a release or an arrow key is reported (the owner is told
// when the slider was made with notification on); setting the position is not.

#include <optional>

class SliderTrack {
public:
    static constexpr int kThumbWidth = 9;
    static constexpr int kThumbHeight = 16;

    explicit SliderTrack(int trackWidth = 0, int minimum = 0, int maximum = 100);

    void SetTrackWidth(int width);
    void SetRange(int minimum, int maximum);  // a reversed range is put right
    void SetPosition(int position);           // kept inside the range

    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    int Position() const { return position_; }
    // Pixels a position moves the thumb, in hundredths.
    int StepHundredths() const { return step_; }
    // The thumb's left edge from the track's left end (while dragging: where it is held).
    int ThumbLeft() const;
    bool Dragging() const { return grab_.has_value(); }

    // Pointer events at x pixels from the track's left end. Press and Release
    // answer the new position when the press or the release changed it, which is
    // when the owner is told (on release); Move only moves a dragged thumb.
    void Press(int x);
    void Move(int x);
    std::optional<int> Release(int x);
    // Left (-1) or Right (+1): the new position when it changed.
    std::optional<int> Arrow(int direction);

private:
    int LeftOf(int position) const;
    int MaxLeft() const { return LeftOf(maximum_); }
    void UpdateStep();

    int trackWidth_ = 0;
    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
    int step_ = 0;
    int pressedAt_ = 0;           // the position when the button went down
    std::optional<int> grab_;     // while dragging: pointer x less the thumb's left edge
    int dragLeft_ = 0;            // while dragging: the thumb's left edge
};
