// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The guided-walk puzzles and rewards, read from their text tables in content/ and
// turned into the 'IN#' tables the activity loads:
//   790 / 791  set A / set B puzzles, 13 values each (WalkRecord);
//   795 / 796  blocker / decoy places, 6 values each (three x, y pairs, x = -100 ends);
//              puzzle p's are record (p - 88) mod n of 795 and record p mod n of 796;
//   797 / 798  set A / set B reward rotations, 4 values each (cursor, count, rewards),
//              one record per reward index (titledata/Goals.h);
//   800 + p    puzzle p's spoken directions (sound numbers), in order.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "content/SoundNames.h"
#include "titledata/Goals.h"
#include "titledata/WalkRecord.h"

namespace databuilder {

using titledata::WalkRecord;

struct FieldCell {
    int x = 0;
    int y = 0;
    bool operator==(const FieldCell&) const = default;
};

struct Puzzle {
    int set = 0;  // 0 set A, 1 set B
    WalkRecord record;
    std::vector<FieldCell> blockers;
    std::vector<FieldCell> decoys;
    std::vector<int> directions;  // sound numbers
};

// Sound numbers of the spoken directions (named in content/speech.tsv); each step
// sound is followed by those of 2..4 cells.
inline constexpr int kNorthOne = sounds::kNorthOne;
inline constexpr int kEastOne = sounds::kEastOne;
inline constexpr int kSouthOne = sounds::kSouthOne;
inline constexpr int kWestOne = sounds::kWestOne;
inline constexpr int kForwardOne = sounds::kForwardOne;
inline constexpr int kTurnRightSound = sounds::kTurnRight;
inline constexpr int kTurnLeftSound = sounds::kTurnLeft;
inline constexpr int kMaxPuzzleNumber = 199;  // 800 + p stays below 1000
inline constexpr int kMaxPlaces = 3;

// Throws std::runtime_error naming `source` and the line on any fault.
std::vector<Puzzle> ParsePuzzles(std::string_view text, const std::string& source);

struct RewardRotation {
    int index = 0;
    std::vector<int> setA;
    std::vector<int> setB;
};
std::vector<RewardRotation> ParseRewardRotations(std::string_view text, const std::string& source);

struct PuzzleTables {
    std::vector<int16_t> setA;       // 790
    std::vector<int16_t> setB;       // 791
    std::vector<int16_t> blockers;   // 795
    std::vector<int16_t> decoys;     // 796
    std::vector<int16_t> rewardsA;   // 797
    std::vector<int16_t> rewardsB;   // 798
    std::map<int, std::vector<int16_t>> directions;  // 800 + p
};

// Throws std::runtime_error when a goal that a puzzle names has no reward.
PuzzleTables MakePuzzleTables(const std::vector<Puzzle>& puzzles, const std::vector<RewardRotation>& rewards);

}  // namespace databuilder
