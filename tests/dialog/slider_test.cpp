// SPDX-License-Identifier: GPL-3.0-or-later
// The slider's rules as tables: the step width from the track width and range, a
// press left or right of the thumb, a drag released between steps, the arrow keys
// at both ends of the range.

#include <gtest/gtest.h>

#include <optional>

#include "dialog/SliderTrack.h"

namespace {

struct StepCase {
    int track, minimum, maximum, hundredths;
};

class SliderStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(SliderStep, IsTheTrackLessEightOverTheRangeInHundredths) {
    const StepCase c = GetParam();
    SliderTrack slider(c.track, c.minimum, c.maximum);
    EXPECT_EQ(slider.StepHundredths(), c.hundredths);
}

INSTANTIATE_TEST_SUITE_P(Cases, SliderStep,
                         ::testing::Values(StepCase{114, 0, 7, 1514},   // the volume slider in 8-point units
                                           StepCase{150, 0, 28, 507},   // the scan-rate slider
                                           StepCase{108, 0, 100, 100},
                                           StepCase{108, 10, 110, 100},  // only the range's size counts
                                           StepCase{8, 0, 7, 0},         // no room to move
                                           StepCase{4, 0, 7, 0},         // narrower than the thumb's margin
                                           StepCase{100, 5, 5, 0}));     // an empty range

struct PressCase {
    int start;                  // position before the press
    int x;                      // press and release here
    int after;                  // position after the release
    std::optional<int> told;    // what the release reports
};

class SliderPress : public ::testing::TestWithParam<PressCase> {};

// Track 114, range 0..7: a step of 15.14 pixels; at position 3 the thumb covers
// pixels 46..54 (45.42 rounded up), at 7 pixels 106..114.
TEST_P(SliderPress, MovesOnePositionTowardsThePressOrHoldsTheThumb) {
    const PressCase c = GetParam();
    SliderTrack slider(114, 0, 7);
    slider.SetPosition(c.start);
    slider.Press(c.x);
    EXPECT_EQ(slider.Release(c.x), c.told);
    EXPECT_EQ(slider.Position(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, SliderPress,
                         ::testing::Values(PressCase{3, 45, 2, 2},              // just left of the thumb
                                           PressCase{3, 0, 2, 2},               // far left: still one step
                                           PressCase{3, 55, 4, 4},              // just right of it
                                           PressCase{3, 113, 4, 4},             // far right: one step
                                           PressCase{3, 46, 3, std::nullopt},   // on the thumb, not moved
                                           PressCase{3, 54, 3, std::nullopt},
                                           PressCase{0, 0, 0, std::nullopt},    // on the thumb at the left end
                                           PressCase{0, 9, 1, 1},
                                           PressCase{7, 106, 7, std::nullopt},  // on the thumb at the right end
                                           PressCase{7, 105, 6, 6}));

struct DragCase {
    int grabAt;  // press on the thumb here (position 3: pixels 46..54)
    int moveTo;  // release here
    int after;
};

class SliderDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(SliderDrag, ReleaseTakesTheStepAtOrBelowTheThumb) {
    const DragCase c = GetParam();
    SliderTrack slider(114, 0, 7);
    slider.SetPosition(3);
    slider.Press(c.grabAt);
    ASSERT_TRUE(slider.Dragging());
    slider.Move(c.moveTo);
    EXPECT_EQ(slider.Position(), 3) << "the position changes on release only";
    auto told = slider.Release(c.moveTo);
    EXPECT_FALSE(slider.Dragging());
    EXPECT_EQ(slider.Position(), c.after);
    EXPECT_EQ(told, c.after == 3 ? std::nullopt : std::optional<int>(c.after));
}

INSTANTIATE_TEST_SUITE_P(Cases, SliderDrag,
                         ::testing::Values(DragCase{50, 77, 4},    // thumb at 73: 4.82 steps, truncated to 4
                                           DragCase{50, 83, 5},    // thumb at 79: 5.22 steps, truncated to 5
                                           DragCase{50, 57, 3},    // thumb at 53, less than a step on: 3
                                           DragCase{50, 50, 3},    // not moved at all
                                           DragCase{50, 34, 1},    // thumb at 30: 1.98 steps, truncated to 1
                                           DragCase{50, 500, 7},   // past the right end: the last position
                                           DragCase{50, -90, 0}));  // past the left end: the first

TEST(SliderDragMove, TheThumbFollowsThePointerInsideTheTrack) {
    SliderTrack slider(114, 0, 7);
    slider.SetPosition(3);
    slider.Press(50);
    slider.Move(70);
    EXPECT_EQ(slider.ThumbLeft(), 66);  // grabbed 4 pixels into the thumb
    slider.Move(1000);
    EXPECT_EQ(slider.ThumbLeft(), 106);
    slider.Move(-5);
    EXPECT_EQ(slider.ThumbLeft(), 0);
}

struct ArrowCase {
    int start, direction, after;
    std::optional<int> told;
};

class SliderArrow : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(SliderArrow, MovesOneWithinTheRange) {
    const ArrowCase c = GetParam();
    SliderTrack slider(150, 0, 28);
    slider.SetPosition(c.start);
    EXPECT_EQ(slider.Arrow(c.direction), c.told);
    EXPECT_EQ(slider.Position(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, SliderArrow,
                         ::testing::Values(ArrowCase{0, -1, 0, std::nullopt},   // Left at the first position
                                           ArrowCase{0, +1, 1, 1},
                                           ArrowCase{28, +1, 28, std::nullopt},  // Right at the last
                                           ArrowCase{28, -1, 27, 27},
                                           ArrowCase{4, +1, 5, 5}));

TEST(SliderRange, PositionStaysInsideARangeThatChanges) {
    SliderTrack slider(150, 0, 28);
    slider.SetPosition(40);
    EXPECT_EQ(slider.Position(), 28);
    slider.SetPosition(-3);
    EXPECT_EQ(slider.Position(), 0);
    slider.SetPosition(20);
    slider.SetRange(0, 7);
    EXPECT_EQ(slider.Position(), 7);
    slider.SetRange(9, 2);  // reversed: taken as 2..9
    EXPECT_EQ(slider.Minimum(), 2);
    EXPECT_EQ(slider.Maximum(), 9);
    EXPECT_EQ(slider.Position(), 7);
}

TEST(SliderRange, AnEmptyRangeNeverDividesByItsZeroStep) {
    SliderTrack slider(100, 5, 5);
    slider.Press(50);
    slider.Move(90);
    EXPECT_EQ(slider.Release(90), std::nullopt);
    EXPECT_EQ(slider.Position(), 5);
}

}  // namespace
