// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One puzzle of a guided-walk set's table ('IN#' 790 set A, 791 set B): thirteen
// signed 16-bit values in the order of the fields below. The data builder writes
// the records, the activity reads them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace titledata {

inline constexpr int16_t kLayoutCompass = 2;   // the compass arrows
inline constexpr int16_t kLayoutTurning = 3;   // forward and the turns
inline constexpr int16_t kPuzzleGoTo = 0;      // go to the goal
inline constexpr int16_t kPuzzleRoute = 1;     // follow the spoken route

struct WalkRecord {
    static constexpr size_t kValues = 13;

    int16_t puzzle = 0;     // p: selects 'IN#' 800 + p and its blocker and decoy records
    int16_t goalKind = 0;   // kGoalMarble, any other value an object
    int16_t goalValue = 0;  // the marble's colour or the object's number
    int16_t goalX = 0, goalY = 0;
    int16_t startX = 0, startY = 0;
    int16_t facing = 0;     // 0 north, 1 east, 2 south, 3 west
    int16_t decoysWanted = 0;
    int16_t blockersWanted = 0;
    int16_t layout = kLayoutCompass;
    int16_t type = kPuzzleGoTo;
    int16_t category = 1;   // 1..3: the level at which it is offered

    // The record as it is stored.
    std::array<int16_t, kValues> Values() const;
    // A record from its stored values; values missing at the end read as 0.
    static WalkRecord FromValues(std::span<const int16_t> values);

    bool operator==(const WalkRecord&) const = default;
};

}  // namespace titledata
