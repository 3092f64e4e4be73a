// SPDX-License-Identifier: GPL-3.0-or-later
#include "activity/ButtonLayouts.h"

#include <array>

#include "activity/AnimOperands.h"
#include "content/SoundNames.h"

namespace {

using ScanPlace = ButtonLayout::ScanPlace;

// Free walk shows all seven buttons, in index order.
constexpr int kEveryButton[] = {0, 1, 2, 3, 4, 5, 6};
// The scanner offers the three direction buttons first and then buttons 3, 0, 2, 1; the two turn
// buttons' highlights are shifted 7 and -7 horizontally.
constexpr ScanPlace kFreeScan[] = {
    {DirectionButton::kTurnLeft, 7}, {DirectionButton::kForward, 0}, {DirectionButton::kTurnRight, -7},
    {3, 0}, {0, 0}, {2, 0}, {1, 0},
};

constexpr int kCompassButtons[] = {0, 1, 2, 3};
constexpr ScanPlace kCompassScan[] = {{3, 0}, {0, 0}, {2, 0}, {1, 0}};

constexpr int kTurningButtons[] = {DirectionButton::kForward, DirectionButton::kTurnLeft,
                                   DirectionButton::kTurnRight};
constexpr ScanPlace kTurningScan[] = {
    {DirectionButton::kTurnLeft, 7}, {DirectionButton::kForward, 0}, {DirectionButton::kTurnRight, -7}};

// The entries follow the states from kStateFreeWalk on, because LayoutFor indexes by state -
// kStateFreeWalk. Free walk draws no panel.
const std::array<ButtonLayout, kButtonLayouts> kLayouts = {{
    {kStateFreeWalk, kEveryButton, kFreeScan, kNoSprite, 0, 0, sounds::kFreeHelp},
    {kStateCompass, kCompassButtons, kCompassScan, 842, 260, 315, sounds::kCompassHelp},
    {kStateTurning, kTurningButtons, kTurningScan, 843, 281, 322, sounds::kTurningHelp},
}};

}  // namespace

// Any state outside the three falls back to free walk's layout: for example, kStateFreeWalk + 5
// gives index 0.
const ButtonLayout& LayoutFor(int16_t state) {
    const int k = state - kStateFreeWalk;
    return kLayouts[static_cast<size_t>(k >= 0 && k < kButtonLayouts ? k : 0)];
}
