#pragma once
// The guided-walk puzzle being played: its record from the set's table, its spoken
// directions, and what the game counts while the child answers it. Plain data;
// GuidedWalk owns one and the clue, trail and reward code read it.

#include <array>
#include <cstdint>
#include <vector>

// One puzzle of a set's table ('IN#' 790 or 791): thirteen signed 16-bit values,
// in this order.
struct WalkRecord {
    static constexpr size_t kValues = 13;

    int16_t puzzle = 0;     // p: selects 'IN#' 800 + p and its blocker and decoy records
    int16_t goalKind = 0;   // 0 a marble, any other value an object
    int16_t goalValue = 0;  // the marble's colour or the object's number
    int16_t goalX = 0, goalY = 0;
    int16_t startX = 0, startY = 0;
    int16_t facing = 0;
    int16_t decoysWanted = 0;
    int16_t blockersWanted = 0;
    int16_t layout = 2;     // 2 the compass arrows, 3 forward and the turns
    int16_t type = 0;       // 0 go to the goal, 1 follow the route
    int16_t category = 1;   // 1..3: the level at which it is offered
};

inline constexpr int16_t kLayoutCompass = 2;
inline constexpr int16_t kLayoutTurning = 3;
inline constexpr int16_t kPuzzleGoTo = 0;
inline constexpr int16_t kPuzzleRoute = 1;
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
    // {east-west, north-south}: the compass directions that bring the walker nearer.
    std::array<int16_t, 2> expected{kNoExpected, kNoExpected};
    int16_t reward = 0;                // the reward scene of this puzzle; -1 none

    bool Turning() const { return record.layout == kLayoutTurning; }
};
