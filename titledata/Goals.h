// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a guided-walk puzzle can ask the child to find: a marble of one of the
// colours, or one of the goal objects. An object's number is also its spoken name
// (sound `number`), its pictures in the view (number + size step) and its map icon
// (number + 1). Each goal has a reward index: the record of the reward rotation
// tables ('IN#' 797 set A, 798 set B) that holds its rewards.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace titledata {

// Marble colours 0..8: red, orange, yellow, green, blue, purple, pink, white, brown.
inline constexpr int16_t kMarbleColours = 9;
inline constexpr std::array<std::string_view, kMarbleColours> kMarbleColourNames = {
    "red", "orange", "yellow", "green", "blue", "purple", "pink", "white", "brown"};

// WalkRecord::goalKind.
inline constexpr int16_t kGoalMarble = 0;
inline constexpr int16_t kGoalObject = 1;

struct GoalObject {
    int16_t number;
    std::string_view name;
    int16_t rewardIndex;
};
inline constexpr int16_t kGoalTeddy = 620;
inline constexpr int16_t kGoalKite = 715;
inline constexpr int16_t kGoalDrum = 955;
inline constexpr int16_t kGoalDuck = 975;
inline constexpr std::array<GoalObject, 4> kGoalObjects = {{
    {kGoalTeddy, "teddy", 12},
    {kGoalKite, "kite", 11},
    {kGoalDrum, "drum", 10},
    {kGoalDuck, "duck", 13},
}};
// Reward indexes run 0..kRewardIndexes - 1: the marble colours, then the objects.
inline constexpr int16_t kRewardIndexes = 14;

// The kind of goal a value names: a marble for a colour, else an object.
int16_t GoalKindOf(int goalValue);

// The reward index of a goal: its colour for a marble, the object's own index for
// an object; -1 for an object that has none.
int16_t RewardIndexOf(int16_t goalKind, int16_t goalValue);

// A goal's value from its name (a colour or an object); -1 for none.
int GoalValueOf(std::string_view name);

}  // namespace titledata
