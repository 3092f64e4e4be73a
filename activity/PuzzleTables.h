// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The guided-walk puzzle tables of the running module and the choices made from
// them: the two sets of puzzles ('IN#' 790 set A, 791 set B), shuffled at set-up;
// the blocker and decoy places (795, 796); the reward rotations (797 set A, 798 set
// B); the choice of the next puzzle with its acceptance rule; the reward pick.
//
// The tables come from the title's data: every read is bounds-checked, and a choice
// never loops for ever over a table that the rule cannot satisfy.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <vector>

#include "activity/Field.h"
#include "activity/IntTable.h"
#include "activity/PuzzleState.h"
#include "titledata/Goals.h"

// Record r of a table of WalkRecords (values past the table's end read as 0).
WalkRecord ReadWalkRecord(const IntTable& table, size_t r);

// Answers a random number 0..n - 1 (n > 0); VtrRandom in the game, a script in tests.
using RandomSource = std::function<int(int n)>;

// Shuffles records in place: for i from n - 1 down to 0, place i takes a random
// record of those not yet placed (the remaining ones keep their order).
void ShuffleRecords(std::vector<WalkRecord>& records, const RandomSource& random);

// One reward rotation record: a cursor into up to two reward scene numbers.
struct RewardRotation {
    static constexpr size_t kValues = 4;
    static constexpr int16_t kMaxRewards = 2;
    int16_t cursor = 0;
    int16_t count = 0;  // 0..2 (a larger count in the data is cut to 2)
    std::array<int16_t, 2> rewards{};
};
std::vector<RewardRotation> ReadRotations(const IntTable& table);

// What the acceptance rule looks at besides the record.
struct ChoiceContext {
    int16_t set = 0;               // 0 set A, 1 set B
    int16_t level = 1;
    bool previousClean = true;     // the previous puzzle had no errors
    int16_t previousLayout = kLayoutTurning;
    std::array<int16_t, 4> recentGoals{-100, -100, -100, -100};
};
bool RightCategory(const WalkRecord& record, const ChoiceContext& context);
bool Acceptable(const WalkRecord& record, const ChoiceContext& context);

// The rule without its recent-goals condition.
bool AcceptableWithAnyGoal(const WalkRecord& record, const ChoiceContext& context);

// How the next puzzle was found. The rule is tried first over one whole pass; a
// pass without an acceptable record takes the next record the rule would take
// regardless of the recent goals; failing that, the next record of the right
// category; a table without any record of the category takes the next record.
enum class Choice { kAcceptable, kIgnoringRecentGoals, kCategoryOnly, kAnyRecord, kNone };
const char* ChoiceName(Choice choice);
struct NextPuzzle {
    int16_t index = -1;
    Choice choice = Choice::kNone;
};
// The index after `index` (wrapping; -1 starts at 0) chosen by the rule above.
NextPuzzle ChooseNext(std::span<const WalkRecord> records, int16_t index, const ChoiceContext& context);

class PuzzleTables {
public:
    static constexpr size_t kPlaceValues = 6;
    static constexpr int16_t kEndOfPlaces = -100;
    static constexpr int16_t kNoReward = -1;

    PuzzleTables() = default;
    using DirectionLists = std::map<int16_t, std::vector<int16_t>>;
    PuzzleTables(const IntTable& setA, const IntTable& setB, IntTable blockers, IntTable decoys,
                 const IntTable& rewardsA, const IntTable& rewardsB, DirectionLists directions);
    // Loads the running module's tables, with the direction list ('IN#' 800 + p) of
    // every puzzle of both sets (missing ones are empty).
    static PuzzleTables Load();

    // Shuffles both sets and starts every reward rotation at a random cursor.
    void Prepare(const RandomSource& random);

    std::span<const WalkRecord> Set(int16_t set) const { return set == 0 ? setA_ : setB_; }
    // Puzzle p's spoken directions (sound numbers); empty when it has none.
    std::vector<int16_t> Directions(int16_t puzzle) const;
    // The cells of puzzle p's blockers (record (p - 88) mod n of 795) and decoys
    // (record p mod n of 796): at most three, ended early by x = -100.
    std::vector<Cell> BlockerPlaces(int16_t puzzle) const;
    std::vector<Cell> DecoyPlaces(int16_t puzzle) const;
    // Advances the goal's rotation of the set and answers its reward scene number;
    // kNoReward when the goal has no rotation.
    int16_t PickReward(int16_t set, int16_t goalKind, int16_t goalValue);

    const std::vector<RewardRotation>& Rotations(int16_t set) const { return set == 0 ? rewardsA_ : rewardsB_; }

private:
    std::vector<WalkRecord> setA_;
    std::vector<WalkRecord> setB_;
    IntTable blockers_;
    IntTable decoys_;
    std::vector<RewardRotation> rewardsA_;
    std::vector<RewardRotation> rewardsB_;
    DirectionLists directions_;
};
