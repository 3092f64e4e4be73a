// SPDX-License-Identifier: GPL-3.0-or-later
#include "activity/PuzzleRules.h"

#include <algorithm>

#include "activity/PuzzleKind.h"
#include "activity/Walker.h"

namespace {

// Compass sounds come in runs of four from kNorthOne, one run per direction, so the offset from
// kNorthOne gives both the direction and the cell count.
constexpr int kCompassSteps = 4;  // sounds per compass direction (1..4 cells)

// kNoExpected never equals a button number 0..3, so an axis that already matches never makes a
// press right.
bool Expected(const std::array<int16_t, 2>& expected, int direction) {
    return expected[0] == direction || expected[1] == direction;
}

}  // namespace

// Each step or turn sets the button of the node it leaves, then appends the node it reaches. The
// last node keeps kNoButton, which StepButton reads as the point where the goal takes over
// judging.
std::vector<RouteNode> RouteFromDirections(Cell start, int facing, std::span<const int16_t> directions) {
    using namespace direction_sound;
    std::vector<RouteNode> nodes{{start, Route::kNoButton}};
    auto step = [&](int16_t button, int direction, int count) {
        for (int k = 0; k < count; ++k) {
            nodes.back().button = button;
            nodes.push_back({NextCell(nodes.back().cell, direction), Route::kNoButton});
        }
    };
    auto turn = [&](int16_t button) {
        nodes.back().button = button;
        nodes.push_back({nodes.back().cell, Route::kNoButton});
    };
    for (int16_t s : directions) {
        // Example: offset 6 from kNorthOne gives direction 6 / 4 = 1 (east) and 6 % 4 + 1 = 3
        // cells. The button recorded is the direction number itself.
        if (s >= kNorthOne && s < kForwardOne) {
            const int direction = (s - kNorthOne) / kCompassSteps;
            step(static_cast<int16_t>(direction), direction, (s - kNorthOne) % kCompassSteps + 1);
        } else if (s >= kForwardOne && s <= kForwardFour) {
            // Forward steps go the way the walker faces at that point in the list, after any turns
            // before them.
            step(kButtonForward, facing, s - kForwardOne + 1);
        } else if (s == kTurnRight || s == kTurnRightAgain) {
            turn(kButtonTurnRight);
            // Facing is updated after the turn node so that later forward sounds step the new way.
            facing = TurnRight(facing);
        } else if (s == kTurnLeft || s == kTurnLeftAgain) {
            turn(kButtonTurnLeft);
            facing = TurnLeft(facing);
        }
    }
    return nodes;
}

// Rows grow northward. Example: from (2,5) toward (4,3) the result is {kEast, kSouth}; from (2,5)
// toward (2,5) both stay kNoExpected.
std::array<int16_t, 2> ExpectedDirections(Cell from, Cell goal) {
    std::array<int16_t, 2> out{kNoExpected, kNoExpected};
    if (goal.x > from.x) out[0] = kEast;
    if (goal.x < from.x) out[0] = kWest;
    if (goal.y > from.y) out[1] = kNorth;
    if (goal.y < from.y) out[1] = kSouth;
    return out;
}

bool IsRightPress(const PuzzleState& puzzle, int button, int facing, int16_t cursorButton) {
    return PuzzleKindOf(puzzle.record.type).IsRight(puzzle, button, facing, cursorButton);
}

// Forward is replaced by the facing, so it counts as right only when the way the walker faces is
// one of the expected directions.
bool IsRightTowardGoal(const std::array<int16_t, 2>& expected, int button, int facing) {
    if (IsTurnButton(button)) return true;
    if (button == kButtonForward) button = facing;
    return Expected(expected, button);
}

// Outside category 3, only the exact step button is right. In category 3 a forward press matches a
// compass step in the way the walker faces.
bool IsRightStep(int16_t category, int button, int facing, int16_t stepButton) {
    if (category == 3) {
        if (IsTurnButton(button)) return true;
        if (button == kButtonForward) button = facing;
    }
    return button == stepButton;
}

namespace {

using Looks = std::array<Look, 7>;

// Layout 2: the arrows kept stay enabled, the others are disabled.
Looks KeepArrows(const std::array<bool, 4>& keep) {
    Looks looks{};
    // With nothing kept, every entry stays kUnchanged, the enum's zero value, so a hint never
    // disables all the arrows.
    if (std::none_of(keep.begin(), keep.end(), [](bool k) { return k; })) return looks;
    for (size_t d = 0; d < 4; ++d) looks[d] = keep[d] ? Look::kEnabled : Look::kDisabled;
    return looks;
}

// The compass arrows 0..3 stay kUnchanged in the turning layout.
Looks TurningLooks(Look forward, Look left, Look right) {
    Looks looks{};
    looks[kButtonForward] = forward;
    looks[kButtonTurnLeft] = left;
    looks[kButtonTurnRight] = right;
    return looks;
}

Looks CompassHint(const HintFacts& f, bool byRoute) {
    std::array<bool, 4> keep{};
    for (int d = 0; d < 4; ++d) {
        const size_t k = static_cast<size_t>(d);
        // Example: expected {kEast, kNorth} with north blocked keeps only the east arrow enabled.
        keep[k] = byRoute ? f.cursorButton == d : Expected(f.expected, d) && !f.blocked[k];
    }
    return KeepArrows(keep);
}

Looks TurningHintByRoute(const HintFacts& f) {
    if (f.category == 3) {
        // A category 3 step is compared with the facing; when they differ, the hint changes
        // nothing.
        if (f.cursorButton != f.facing) return {};
        return TurningLooks(Look::kEnabled, Look::kDisabled, Look::kDisabled);
    }
    // A step button that is not forward or a turn leaves the buttons as they are.
    if (f.cursorButton < kButtonForward || f.cursorButton > kButtonTurnRight) return {};
    auto look = [&](int b) { return f.cursorButton == b ? Look::kEnabled : Look::kDisabled; };
    return TurningLooks(look(kButtonForward), look(kButtonTurnLeft), look(kButtonTurnRight));
}

Looks TurningHintByGoal(const HintFacts& f) {
    // A blocker ahead makes forward wrong too: the walker must turn to go round it.
    auto open = [&](int d) { return Expected(f.expected, d) && !f.blocked[static_cast<size_t>(d)]; };
    if (!open(f.facing)) return TurningLooks(Look::kDisabled, Look::kEnabled, Look::kEnabled);
    // In category 1, only forward is enabled when the way ahead is open.
    if (f.category == 1) return TurningLooks(Look::kEnabled, Look::kDisabled, Look::kDisabled);
    // When both sides are open, the right turn is offered and the left is not.
    if (open(TurnRight(f.facing))) return TurningLooks(Look::kEnabled, Look::kDisabled, Look::kEnabled);
    if (open(TurnLeft(f.facing))) return TurningLooks(Look::kEnabled, Look::kEnabled, Look::kDisabled);
    return TurningLooks(Look::kEnabled, Look::kDisabled, Look::kDisabled);
}

}  // namespace

std::array<Look, 7> HintLooks(const HintFacts& facts) {
    // Only set B with a step still left follows the route.
    const bool byRoute = facts.set == 1 && facts.cursorButton != Route::kNoButton;
    if (!byRoute) return GoalHint(facts);
    if (facts.layout != kLayoutTurning) return CompassHint(facts, true);
    return TurningHintByRoute(facts);
}

std::array<Look, 7> GoalHint(const HintFacts& facts) {
    if (facts.layout != kLayoutTurning) return CompassHint(facts, false);
    return TurningHintByGoal(facts);
}

// Example: level 1, streak 0: two clean puzzles give streak 2, so level 2 and streak 0. Level 3,
// streak 1: three puzzles with errors give 0, -1, then -2, so level 2. A clean puzzle after errors
// only raises a negative streak by one.
bool ChangeLevel(int16_t& level, int16_t& streak, bool clean) {
    if (clean) {
        if (streak >= 3) return false;
        ++streak;
        if ((streak > 1 && level == 1) || (streak == 3 && level == 2)) {
            ++level;
            streak = 0;
            return true;
        }
        return false;
    }
    // The streak stays at -2 only on level 1, because on other levels reaching -2 resets it to 0.
    if (streak <= -2) return false;
    --streak;
    if (streak == -2 && level != 1) {
        --level;
        streak = 0;
        return true;
    }
    return false;
}
