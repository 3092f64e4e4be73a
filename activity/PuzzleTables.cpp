// SPDX-License-Identifier: GPL-3.0-or-later
#include "activity/PuzzleTables.h"

#include <algorithm>

#include "calls/VtrCalls.h"

namespace {

constexpr int16_t kSetATable = 790;
constexpr int16_t kSetBTable = 791;
constexpr int16_t kBlockerTable = 795;
constexpr int16_t kDecoyTable = 796;
constexpr int16_t kRewardsATable = 797;
constexpr int16_t kRewardsBTable = 798;
constexpr int16_t kDirectionTableBase = 800;
// 800 + p must stay a number of this module's own items (below 1000).
constexpr int16_t kPuzzleNumbers = 200;
// Blocker places are looked up at the puzzle number less this.
constexpr int16_t kBlockerRecordOffset = 88;

// The non-negative remainder of a by n (n > 0).
int Modulo(int a, int n) { return ((a % n) + n) % n; }

// The number of records counts whole WalkRecords of the table's values.
std::vector<WalkRecord> ReadRecords(const IntTable& table) {
    std::vector<WalkRecord> out;
    for (size_t r = 0; r < table.Records(WalkRecord::kValues); ++r) out.push_back(ReadWalkRecord(table, r));
    return out;
}

std::vector<Cell> ReadPlaces(const IntTable& table, int record) {
    std::vector<Cell> cells;
    const int n = static_cast<int>(table.Records(PuzzleTables::kPlaceValues));
    // An empty table returns no places and avoids a modulo by zero.
    if (n == 0) return cells;
    // The record number wraps, so a negative number is allowed. Example: with 10 records, -3 reads
    // record 7.
    const size_t r = static_cast<size_t>(Modulo(record, n));
    // The values are (x, y) pairs at offsets 0, 2 and 4, which gives at most three places.
    for (size_t k = 0; k + 1 < PuzzleTables::kPlaceValues; k += 2) {
        const int16_t x = table.At(r, PuzzleTables::kPlaceValues, k);
        if (x == PuzzleTables::kEndOfPlaces) break;
        cells.push_back({x, table.At(r, PuzzleTables::kPlaceValues, k + 1)});
    }
    return cells;
}

void StartRotation(RewardRotation& rotation, const RandomSource& random) {
    // An empty rotation keeps the cursor it was read with. Because PickReward advances before it
    // reads, the first reward picked is the one after this random cursor.
    if (rotation.count != 0) rotation.cursor = static_cast<int16_t>(random(rotation.count));
}

}  // namespace

WalkRecord ReadWalkRecord(const IntTable& table, size_t r) {
    std::array<int16_t, WalkRecord::kValues> values{};
    for (size_t k = 0; k < values.size(); ++k) values[k] = table.At(r, WalkRecord::kValues, k);
    return WalkRecord::FromValues(values);
}

// copy holds the records not yet placed; at step i it has i + 1 of them, so random(i + 1) always
// indexes into it. Example: [a,b,c] with draws 0, 1, 0 gives [b,c,a].
void ShuffleRecords(std::vector<WalkRecord>& records, const RandomSource& random) {
    std::vector<WalkRecord> copy = records;
    for (size_t i = records.size(); i-- > 0;) {
        const size_t j = static_cast<size_t>(random(static_cast<int>(i) + 1));
        records[i] = copy[j];
        copy.erase(copy.begin() + static_cast<std::ptrdiff_t>(j));
    }
}

std::vector<RewardRotation> ReadRotations(const IntTable& table) {
    std::vector<RewardRotation> out;
    for (size_t r = 0; r < table.Records(RewardRotation::kValues); ++r) {
        RewardRotation rotation;
        rotation.cursor = table.At(r, RewardRotation::kValues, 0);
        // Clamping keeps the count 0..2, so the cursor taken modulo the count always indexes into
        // rewards. The cursor itself is stored as read and only reduced in PickReward.
        rotation.count = std::clamp<int16_t>(table.At(r, RewardRotation::kValues, 1), 0, RewardRotation::kMaxRewards);
        rotation.rewards = {table.At(r, RewardRotation::kValues, 2), table.At(r, RewardRotation::kValues, 3)};
        out.push_back(rotation);
    }
    return out;
}

bool RightCategory(const WalkRecord& record, const ChoiceContext& context) {
    // Set B at level 3 takes categories 2 and 3; every other case needs the category to equal the
    // level.
    if (context.set == 1 && context.level == 3 && (record.category == 2 || record.category == 3)) return true;
    return record.category == context.level;
}

bool AcceptableWithAnyGoal(const WalkRecord& record, const ChoiceContext& context) {
    // After a clean puzzle, a record with the same layout is refused, so the layouts alternate.
    if (context.previousClean && record.layout == context.previousLayout) return false;
    return RightCategory(record, context);
}

bool Acceptable(const WalkRecord& record, const ChoiceContext& context) {
    const auto& goals = context.recentGoals;
    // Only goalValue is compared with the four recent goals; goalKind is not.
    if (std::find(goals.begin(), goals.end(), record.goalValue) != goals.end()) return false;
    return AcceptableWithAnyGoal(record, context);
}

const char* ChoiceName(Choice choice) {
    switch (choice) {
        case Choice::kAcceptable: return "acceptable";
        case Choice::kIgnoringRecentGoals: return "ignoring-recent-goals";
        case Choice::kCategoryOnly: return "category-only";
        case Choice::kAnyRecord: return "any-record";
        case Choice::kNone: break;
    }
    // kNone and any value outside the enum both give "none".
    return "none";
}

// Each pass starts after index and visits each record once, ending at index itself. Example: n =
// 5, index 3 visits 4, 0, 1, 2, 3. The passes loosen the rule step by step, and an empty table
// answers index -1 with kNone.
NextPuzzle ChooseNext(std::span<const WalkRecord> records, int16_t index, const ChoiceContext& context) {
    const int n = static_cast<int>(records.size());
    if (n == 0) return {};
    auto pass = [&](const std::function<bool(const WalkRecord&)>& take) -> int {
        for (int k = 1; k <= n; ++k) {
            const int at = Modulo(index + k, n);
            if (take(records[static_cast<size_t>(at)])) return at;
        }
        return -1;
    };
    if (int at = pass([&](const WalkRecord& r) { return Acceptable(r, context); }); at >= 0) {
        return {static_cast<int16_t>(at), Choice::kAcceptable};
    }
    if (int at = pass([&](const WalkRecord& r) { return AcceptableWithAnyGoal(r, context); }); at >= 0) {
        return {static_cast<int16_t>(at), Choice::kIgnoringRecentGoals};
    }
    if (int at = pass([&](const WalkRecord& r) { return RightCategory(r, context); }); at >= 0) {
        return {static_cast<int16_t>(at), Choice::kCategoryOnly};
    }
    return {static_cast<int16_t>(Modulo(index + 1, n)), Choice::kAnyRecord};
}

// The sets and rotations are parsed here; the blocker and decoy tables are kept whole and read on
// each lookup.
PuzzleTables::PuzzleTables(const IntTable& setA, const IntTable& setB, IntTable blockers, IntTable decoys,
                           const IntTable& rewardsA, const IntTable& rewardsB, DirectionLists directions)
    : setA_(ReadRecords(setA)),
      setB_(ReadRecords(setB)),
      blockers_(std::move(blockers)),
      decoys_(std::move(decoys)),
      rewardsA_(ReadRotations(rewardsA)),
      rewardsB_(ReadRotations(rewardsB)),
      directions_(std::move(directions)) {}

PuzzleTables PuzzleTables::Load() {
    const IntTable setA = IntTable::Load(kSetATable);
    const IntTable setB = IntTable::Load(kSetBTable);
    DirectionLists directions;
    for (const IntTable* set : {&setA, &setB}) {
        for (size_t r = 0; r < set->Records(WalkRecord::kValues); ++r) {
            const int16_t p = ReadWalkRecord(*set, r).puzzle;
            // Each distinct puzzle number is loaded once for both sets. Numbers outside 0..199
            // load nothing, so Directions answers empty for them.
            if (p < 0 || p >= kPuzzleNumbers || directions.count(p)) continue;
            const IntTable list = IntTable::Load(static_cast<int16_t>(kDirectionTableBase + p));
            directions[p].assign(list.Values().begin(), list.Values().end());
        }
    }
    return PuzzleTables(setA, setB, IntTable::Load(kBlockerTable), IntTable::Load(kDecoyTable),
                        IntTable::Load(kRewardsATable), IntTable::Load(kRewardsBTable), std::move(directions));
}

std::vector<int16_t> PuzzleTables::Directions(int16_t puzzle) const {
    const auto found = directions_.find(puzzle);
    // The list is returned as a copy, empty when the puzzle has none.
    return found == directions_.end() ? std::vector<int16_t>{} : found->second;
}

void PuzzleTables::Prepare(const RandomSource& random) {
    ShuffleRecords(setA_, random);
    ShuffleRecords(setB_, random);
    for (size_t r = 0; r < rewardsB_.size(); ++r) {
        if (r < rewardsA_.size()) StartRotation(rewardsA_[r], random);
        StartRotation(rewardsB_[r], random);
    }
}

std::vector<Cell> PuzzleTables::BlockerPlaces(int16_t puzzle) const {
    // Example: puzzle 80 with 10 blocker records gives -8, which wraps to record 2.
    return ReadPlaces(blockers_, puzzle - kBlockerRecordOffset);
}

std::vector<Cell> PuzzleTables::DecoyPlaces(int16_t puzzle) const { return ReadPlaces(decoys_, puzzle); }

int16_t PuzzleTables::PickReward(int16_t set, int16_t goalKind, int16_t goalValue) {
    // Set 0 uses the set A rotations; any other set number uses set B's.
    std::vector<RewardRotation>& rotations = set == 0 ? rewardsA_ : rewardsB_;
    const int16_t k = titledata::RewardIndexOf(goalKind, goalValue);
    // A goal whose index falls outside the rotations has no reward.
    if (k < 0 || static_cast<size_t>(k) >= rotations.size()) return kNoReward;
    RewardRotation& rotation = rotations[static_cast<size_t>(k)];
    if (rotation.count == 0) return kNoReward;
    // The cursor advances before the read. Example: count 2, cursor 1 becomes 0 and answers
    // rewards[0].
    rotation.cursor = static_cast<int16_t>(Modulo(rotation.cursor + 1, rotation.count));
    return rotation.rewards[static_cast<size_t>(rotation.cursor)];
}
