// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The guided-walk puzzle being played: its record from the set's table, its spoken
// directions, and what the game counts while the child answers it. Plain data;
// GuidedWalk owns one and the clue, trail and reward code read it.

#include <array>
#include <cstdint>
#include <vector>

#include "titledata/WalkRecord.h"

// The puzzle record and its layouts and kinds are the title data's.
using titledata::kLayoutCompass;
using titledata::kLayoutTurning;
using titledata::kPuzzleGoTo;
using titledata::kPuzzleRoute;
using titledata::WalkRecord;

// An expected direction that is not wanted (that coordinate already matches).
inline constexpr int16_t kNoExpected = -100;

struct PuzzleState {
    bool active = false;               // a puzzle has been set
    WalkRecord record;
    std::vector<int16_t> directions;   // 'IN#' 800 + p: sound numbers, in order
    int16_t errors = 0;                // wrong or refused presses in this puzzle
    int16_t attempts = 0;              // wrong or refused presses since the last right one
    int16_t hintShown = 0;
    int16_t hintGiven = 0;             // a hint was given in this puzzle
    int16_t rightPresses = 0;          // presses that moved or turned the walker
    int16_t hints = 0;                 // times a hint disabled buttons in this puzzle
    // {east-west, north-south}: the compass directions that bring the walker nearer.
    std::array<int16_t, 2> expected{kNoExpected, kNoExpected};
    int16_t reward = 0;                // the reward scene of this puzzle; -1 none

    bool Turning() const { return record.layout == kLayoutTurning; }
};
