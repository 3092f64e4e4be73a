// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the progress record keeps of a child's play: each guided puzzle from its
// start to its end, each visit to a walk, and where each set stands (its level,
// its streak and the goals of the last puzzles), so that the child can go on where
// they left off. Plain values; times are milliseconds since 1970 (UTC).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace progress {

// How a puzzle ended: the walker reached a marble, or the child moved on before.
enum class Outcome { Solved, WalkSwitched, SetSwitched, Left };

// The record's name of an outcome ("solved", "walk-switched", "set-switched", "left").
std::string_view OutcomeName(Outcome outcome);
std::optional<Outcome> OutcomeNamed(std::string_view name);

// A puzzle's kind as the record names it: "go-to" (type 0) or "route".
std::string_view KindName(int16_t type);

struct PuzzleEntry {
    int64_t startedMs = 0;
    int64_t endedMs = 0;
    int16_t set = 0;       // 0 set A, 1 set B
    int16_t level = 1;     // the set's level while the puzzle was played
    int16_t layout = 0;    // 2 compass arrows, 3 forward and turns
    int16_t type = 0;      // 0 go to the goal, 1 follow the route
    int16_t category = 1;
    int16_t goalKind = 0;  // 0 a marble, else an object
    int16_t goal = 0;      // the marble's colour or the object's number
    int32_t rightPresses = 0;
    int32_t wrongPresses = 0;  // wrong and refused presses
    int32_t hints = 0;         // times the buttons that cannot be right were disabled
    Outcome outcome = Outcome::Solved;

    bool operator==(const PuzzleEntry&) const = default;
};

struct VisitEntry {
    int64_t startedMs = 0;
    int64_t endedMs = 0;  // 0 while the visit goes on (or when the title was killed)
    std::string walk;     // "free" or "guided"
    int32_t marbles = 0;  // marbles collected in free walk
};

struct SetStanding {
    int16_t level = 1;
    int16_t streak = 0;
    bool operator==(const SetStanding&) const = default;
};

inline constexpr size_t kSets = 2;
inline constexpr size_t kRecentGoals = 4;
inline constexpr int16_t kNoGoal = -100;

// Where the sets stand, as guided walk hands it over after each puzzle and when
// it is left, and gets it back when it starts again.
struct Standing {
    std::array<SetStanding, kSets> sets{};
    std::array<int16_t, kRecentGoals> recentGoals{kNoGoal, kNoGoal, kNoGoal, kNoGoal};
    bool operator==(const Standing&) const = default;
};

}  // namespace progress
