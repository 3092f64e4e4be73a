// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of a guided puzzle that need nothing but numbers: the route a direction
// list describes, the directions that bring the walker nearer its goal, whether a
// press is right, which buttons a hint leaves enabled, and the level change.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "activity/Field.h"
#include "activity/PuzzleState.h"
#include "activity/Route.h"
#include "content/SoundNames.h"

// Spoken directions: north, east, south, west 1..4 cells, forward 1..4 cells and the
// turns (two sounds each).
namespace direction_sound {
inline constexpr int16_t kNorthOne = sounds::kNorthOne;
inline constexpr int16_t kForwardOne = sounds::kForwardOne;
inline constexpr int16_t kForwardFour = sounds::kForwardFour;
inline constexpr int16_t kTurnRight = 822;
inline constexpr int16_t kTurnLeft = 823;
inline constexpr int16_t kTurnRightAgain = sounds::kThenTurnRight;
inline constexpr int16_t kTurnLeftAgain = 832;
}  // namespace direction_sound

// The nodes of the route from a start cell and facing through a direction list:
// every cell stepped on becomes a node (the previous node's button is the step's:
// 0..3 a compass step, 4 forward), every turn a node on the same cell (button 6
// right, 5 left). Sounds that are no direction add nothing.
std::vector<RouteNode> RouteFromDirections(Cell start, int facing, std::span<const int16_t> directions);

// {east-west, north-south}: 1 east / 3 west when the goal's column is greater /
// smaller, 0 north / 2 south when its row is; kNoExpected where they match.
std::array<int16_t, 2> ExpectedDirections(Cell from, Cell goal);

// Whether a press is right, as the puzzle's kind judges it. A route puzzle with a
// step left judges by the cursor node's button; otherwise the expected directions.
bool IsRightPress(const PuzzleState& puzzle, int button, int facing, int16_t cursorButton);
// Judged by the expected directions: the turns are always right, forward stands
// for the facing.
bool IsRightTowardGoal(const std::array<int16_t, 2>& expected, int button, int facing);
// Judged by the route's next step: its button (in category 3 the turns are always
// right and forward stands for the facing).
bool IsRightStep(int16_t category, int button, int facing, int16_t stepButton);

// What a hint does to a button of the layout.
enum class Look : int8_t { kUnchanged, kEnabled, kDisabled };
struct HintFacts {
    int16_t set = 0;
    int16_t layout = kLayoutCompass;
    int16_t category = 1;
    int facing = 0;
    std::array<int16_t, 2> expected{kNoExpected, kNoExpected};
    int16_t cursorButton = Route::kNoButton;  // the route's next step, if any
    std::array<bool, 4> blocked{};            // the neighbouring cell that way cannot be entered
};
// Indexed by button 0..6. A hint never disables every button of the layout: when
// nothing it keeps would be enabled, it leaves the buttons as they are. Set B
// follows the route's next step; set A (and a puzzle with no step left) the
// directions toward the goal.
std::array<Look, 7> HintLooks(const HintFacts& facts);
// The hint by the directions toward the goal alone.
std::array<Look, 7> GoalHint(const HintFacts& facts);

// After a solved puzzle: a clean one raises the streak (at most 3) and lifts level 1
// after two, level 2 after three; one with errors lowers it (not below -2) and at
// -2 drops the level (not below 1). Answers whether the level changed.
bool ChangeLevel(int16_t& level, int16_t& streak, bool clean);
