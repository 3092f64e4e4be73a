// SPDX-License-Identifier: GPL-3.0-or-later
#include "titledata/Goals.h"

namespace titledata {

// Every value below 9, negatives included, is taken as a marble.
int16_t GoalKindOf(int goalValue) { return goalValue < kMarbleColours ? kGoalMarble : kGoalObject; }

int16_t RewardIndexOf(int16_t goalKind, int16_t goalValue) {
    // A marble's value is returned as its reward index without a range test.
    if (goalKind == kGoalMarble) return goalValue;
    for (const GoalObject& goal : kGoalObjects) {
        if (goal.number == goalValue) return goal.rewardIndex;
    }
    return -1;
}

int GoalValueOf(std::string_view name) {
    // Colours are searched before objects, and names must match exactly, case included.
    for (int c = 0; c < kMarbleColours; ++c) {
        if (kMarbleColourNames[static_cast<size_t>(c)] == name) return c;
    }
    for (const GoalObject& goal : kGoalObjects) {
        if (name == goal.name) return goal.number;
    }
    return -1;
}

}  // namespace titledata
