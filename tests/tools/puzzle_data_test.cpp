// SPDX-License-Identifier: GPL-3.0-or-later
// The guided-walk tables in the built title data: the next-puzzle choice always finds
// a record, routes can be walked as spoken, goals can be reached, and every reward
// names scenes, scripts and pictures that exist.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <random>
#include <set>

#include "base/ByteOrder.h"
#include "resources/TagCode.h"
#include "sprites/core/AnimInstr.h"
#include "tests/tools/FieldDataFile.h"
#include "titledata/Goals.h"

namespace {

using test::FieldDataFile;

// Loads puzzle records, blocker and decoy cell tables, direction lists and reward tables from the
// built field data file, and checks them against the way they are used. Records are 13 int16
// values. PuzzleChooser replays the next-puzzle choice over thousands of random sessions to show
// it never runs dry. WalkRoute follows a route's direction codes on the 8x8 field. A breadth-first
// search shows each go-to goal can be reached around the blockers. Reward scenes are followed down
// to their animation scripts, which must name existing sprites and sounds.
constexpr int kRecord = 13;
// Marks an unused slot. In blocker and decoy records it ends the cell list. It also fills the
// recent-goal queue so that no real goal value matches at the start.
constexpr int kNone = -100;

struct Record {
    // The accessors map fixed positions. v[8] and v[9] are read directly below as the decoy and
    // blocker flags, where 0 means the puzzle has none.
    std::array<int, kRecord> v{};
    int Puzzle() const { return v[0]; }
    int GoalKind() const { return v[1]; }
    int GoalValue() const { return v[2]; }
    int GoalX() const { return v[3]; }
    int GoalY() const { return v[4]; }
    int StartX() const { return v[5]; }
    int StartY() const { return v[6]; }
    int Facing() const { return v[7]; }
    int Layout() const { return v[10]; }
    int Type() const { return v[11]; }
    int Category() const { return v[12]; }
};

std::vector<Record> Records(const std::vector<int16_t>& values) {
    std::vector<Record> out;
    // Steps over whole records only, so a trailing partial record (a size that is not a multiple
    // of 13) is dropped rather than read past the end.
    for (size_t at = 0; at + kRecord <= values.size(); at += kRecord) {
        Record r;
        for (int i = 0; i < kRecord; ++i) r.v[static_cast<size_t>(i)] = values[at + static_cast<size_t>(i)];
        out.push_back(r);
    }
    return out;
}

// Choosing the next puzzle as guided walk does, with its own small state machine:
// each set keeps its shuffled table, its position and its level; the recent goals,
// the streak and whether the last puzzle had errors are shared.
class PuzzleChooser {
public:
    // Both tables are shuffled once here with the seeded generator, A first, so a given seed
    // always gives the same order for both sets.
    PuzzleChooser(std::vector<Record> a, std::vector<Record> b, uint32_t seed) : random_(seed) {
        sets_[0].table = Shuffle(std::move(a));
        sets_[1].table = Shuffle(std::move(b));
    }

    // Switching sets resets only the shared streak; each set keeps its own position and level.
    // Selecting the current set changes nothing.
    void SelectSet(int s) {
        if (s == current_) return;
        current_ = s;
        streak_ = 0;
    }

    // False when a whole pass over the set's table finds nothing acceptable.
    bool NextPuzzle() {
        // index starts at -1, so the first call examines element 0. With no earlier pick,
        // previousLayout is 3, so unless the last puzzle had errors, a first record of layout 3 is
        // passed over.
        Set& set = sets_[static_cast<size_t>(current_)];
        int n = static_cast<int>(set.table.size());
        int previousLayout = set.index == -1 ? 3 : set.table[static_cast<size_t>(set.index)].Layout();
        // Tries at most n records and wraps round with the modulo, so a full pass can fail but
        // never loops forever. For example, with n = 5 and index 3 it examines 4, 0, 1, 2 and 3.
        for (int tries = 0; tries < n; ++tries) {
            set.index = (set.index + 1) % n;
            if (Acceptable(set.table[static_cast<size_t>(set.index)], set.level, previousLayout)) {
                // The recent queue stays at length 4: the new goal goes in front and the oldest
                // falls off, so a goal cannot come back within the next four picks.
                recent_.push_front(set.table[static_cast<size_t>(set.index)].GoalValue());
                recent_.pop_back();
                return true;
            }
        }
        return false;
    }

    void Solve(bool withErrors) {
        Set& set = sets_[static_cast<size_t>(current_)];
        lastHadErrors_ = withErrors;
        // streak_ stays within -2..3, rising on clean solves and falling on solves with errors.
        // From streak 0 at level 1, two clean solves reach level 2 and reset the streak; level 2
        // needs three. Two solves with errors drop a level, except at level 1, where the streak
        // stays at -2.
        if (!withErrors && streak_ < 3) {
            ++streak_;
            if ((streak_ > 1 && set.level == 1) || (streak_ == 3 && set.level == 2)) {
                ++set.level;
                streak_ = 0;
            }
        } else if (withErrors && streak_ > -2) {
            --streak_;
            if (streak_ == -2 && set.level != 1) {
                --set.level;
                streak_ = 0;
            }
        }
    }

    int Level() const { return sets_[static_cast<size_t>(current_)].level; }

private:
    struct Set {
        std::vector<Record> table;
        int index = -1;
        int level = 1;
    };

    // Fills slots from the back. Slot i takes a uniformly chosen element of those not yet used,
    // which is then erased, so each record is placed exactly once and the order depends only on
    // the generator's state.
    std::vector<Record> Shuffle(std::vector<Record> copy) {
        std::vector<Record> kept(copy.size());
        for (int i = static_cast<int>(kept.size()) - 1; i >= 0; --i) {
            int j = std::uniform_int_distribution<int>(0, i)(random_);
            kept[static_cast<size_t>(i)] = copy[static_cast<size_t>(j)];
            copy.erase(copy.begin() + j);
        }
        return kept;
    }

    bool Acceptable(const Record& r, int level, int previousLayout) const {
        // Checked in order. A goal among the last four is refused. Unless the last puzzle had
        // errors, the previous pick's layout is refused. In the second set at level 3, categories
        // 2 and 3 both qualify. Otherwise the category must equal the level.
        if (std::find(recent_.begin(), recent_.end(), r.GoalValue()) != recent_.end()) return false;
        if (!lastHadErrors_ && r.Layout() == previousLayout) return false;
        if (current_ == 1 && level == 3 && (r.Category() == 2 || r.Category() == 3)) return true;
        return r.Category() == level;
    }

    // One generator serves both shuffles, so set B's order also depends on how many draws set A's
    // shuffle used.
    std::mt19937 random_;
    std::array<Set, 2> sets_;
    int current_ = 0;
    int streak_ = 0;
    bool lastHadErrors_ = false;
    // Starts with four kNone entries, so NextPuzzle's push-front then pop-back keeps exactly four.
    std::deque<int> recent_ = std::deque<int>(4, kNone);
};

class PuzzleData : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here stops the test before its body runs. The tests can therefore assume
        // both sets are non-empty and both cell tables hold whole 6-value records.
        ASSERT_TRUE(file.IsOpen()) << FieldDataFile::Path();
        setA = Records(file.Table(790));
        setB = Records(file.Table(791));
        ASSERT_FALSE(setA.empty());
        ASSERT_FALSE(setB.empty());
        blockers = file.Table(795);
        decoys = file.Table(796);
        ASSERT_EQ(blockers.size() % 6, 0u);
        ASSERT_EQ(decoys.size() % 6, 0u);
    }

    // Each 6-value record holds up to three x,y pairs, and reading stops at the first x equal to
    // kNone. For example, {0,0,7,7,-100,-100} gives the cells (0,0) and (7,7).
    std::vector<std::pair<int, int>> Places(const std::vector<int16_t>& table, int record) const {
        std::vector<std::pair<int, int>> cells;
        for (int i = 0; i < 3; ++i) {
            size_t at = static_cast<size_t>(record * 6 + 2 * i);
            if (table[at] == kNone) break;
            cells.push_back({table[at], table[at + 1]});
        }
        return cells;
    }
    std::vector<std::pair<int, int>> BlockersOf(const Record& r) const {
        if (r.v[9] == 0) return {};
        int n = static_cast<int>(blockers.size() / 6);
        // The index is puzzle minus 88, modulo n, made non-negative because C++ % keeps the sign
        // of a negative left side. With puzzle 41 and n = 50, (41-88)%50 is -47; adding 50 gives
        // 3, and 3%50 is 3.
        return Places(blockers, ((r.Puzzle() - 88) % n + n) % n);
    }
    std::vector<std::pair<int, int>> DecoysOf(const Record& r) const {
        if (r.v[8] == 0) return {};
        int n = static_cast<int>(decoys.size() / 6);
        // Decoys are indexed by the plain puzzle number modulo n, without the offset that blockers
        // use.
        return Places(decoys, r.Puzzle() % n);
    }
    std::vector<Record> All() const {
        std::vector<Record> all = setA;
        all.insert(all.end(), setB.begin(), setB.end());
        return all;
    }

    // Opened at construction from the configured path; SetUp checks that it opened.
    FieldDataFile file{FieldDataFile::Path()};
    std::vector<Record> setA, setB;
    std::vector<int16_t> blockers, decoys;
};

TEST_F(PuzzleData, NextPuzzleAlwaysFindsAnAcceptableRecord) {
    // Runs 10000 seeded sessions of 40 turns each. A 15% chance per turn of switching sets and a
    // 30% chance of solving with errors push levels up and down, covering many mixes of level,
    // streak and recent goals.
    for (uint32_t seed = 0; seed < 10000; ++seed) {
        PuzzleChooser chooser(setA, setB, seed);
        // A separate generator plays the player, derived from the same seed, so a failing seed
        // reproduces the whole session.
        std::mt19937 play(seed * 7919u + 1);
        std::bernoulli_distribution switchSet(0.15), mistakes(0.3);
        int set = 0;
        for (int turn = 0; turn < 40; ++turn) {
            // set = 1 - set flips between 0 and 1 and passes the new value to the chooser.
            if (switchSet(play)) chooser.SelectSet(set = 1 - set);
            ASSERT_TRUE(chooser.NextPuzzle()) << "seed " << seed << " turn " << turn << " set " << set << " level "
                                              << chooser.Level();
            chooser.Solve(mistakes(play));
        }
    }
}

struct Walk {
    bool ok = true;
    std::string why;
    // Every cell visited, including the start, so the last one is where the route ends.
    std::vector<std::pair<int, int>> cells;
};

// Walks a direction list from the start cell and facing, cell by cell.
Walk WalkRoute(const Record& r, const std::vector<int16_t>& sounds) {
    // Direction 0 adds 1 to y, 1 adds 1 to x, 2 takes 1 from y and 3 takes 1 from x; facing uses
    // the same numbering.
    const int dx[4] = {0, 1, 0, -1}, dy[4] = {1, 0, -1, 0};
    Walk walk;
    int x = r.StartX(), y = r.StartY(), facing = r.Facing();
    walk.cells.push_back({x, y});
    for (int s : sounds) {
        int direction = -1, count = 0;
        // Codes 802..817 are compass steps: four directions, each with counts 1 to 4. For example,
        // 803 gives direction (803-802)/4 = 0 and count 1%4+1 = 2.
        if (s >= 802 && s <= 817) {
            direction = (s - 802) / 4;
            count = (s - 802) % 4 + 1;
        } else if (s >= 818 && s <= 821) {
            direction = facing;
            count = s - 817;
        } else if (s == 822 || s == 831) {
            facing = (facing + 1) % 4;
        } else if (s == 823 || s == 832) {
            facing = (facing + 3) % 4;
        }
        for (int i = 0; i < count; ++i) {
            x += dx[direction];
            y += dy[direction];
            // The field is 8x8 with cells 0..7. The walk stops at the first cell outside it and
            // keeps the cells visited so far.
            if (x < 0 || x > 7 || y < 0 || y > 7) return {false, "leaves the field", walk.cells};
            walk.cells.push_back({x, y});
        }
    }
    return walk;
}

TEST_F(PuzzleData, RoutesStayOnTheFieldMissEveryItemAndEndOnTheGoal) {
    int routes = 0;
    for (const Record& r : All()) {
        // Only type 1 records are routes; type 0 records are go-to goals, tested below.
        if (r.Type() != 1) continue;
        ++routes;
        // A route's direction list is in the table numbered 800 plus its puzzle.
        std::vector<int16_t> sounds = file.Table(800 + r.Puzzle());
        ASSERT_FALSE(sounds.empty()) << "puzzle " << r.Puzzle();
        Walk walk = WalkRoute(r, sounds);
        ASSERT_TRUE(walk.ok) << "puzzle " << r.Puzzle() << ": " << walk.why;
        EXPECT_EQ(walk.cells.back(), std::make_pair(r.GoalX(), r.GoalY())) << "puzzle " << r.Puzzle();
        auto rocks = BlockersOf(r);
        auto others = DecoysOf(r);
        for (size_t i = 0; i < walk.cells.size(); ++i) {
            EXPECT_EQ(std::count(rocks.begin(), rocks.end(), walk.cells[i]), 0) << "puzzle " << r.Puzzle();
            // A decoy on the way would end the puzzle before the goal.
            EXPECT_EQ(std::count(others.begin(), others.end(), walk.cells[i]), 0) << "puzzle " << r.Puzzle();
        }
        // The buttons of the layout can follow it: compass arrows follow compass
        // steps; forward and turns follow forward steps and turns, and at level 3
        // compass steps (where forward counts as the facing's direction).
        bool compassSteps = std::all_of(sounds.begin(), sounds.end(), [](int s) { return s >= 802 && s <= 817; });
        // Forward steps and turns are 818..823. The other turn codes, 831 and 832, which WalkRoute
        // also accepts, do not count here.
        bool turnSteps = std::all_of(sounds.begin(), sounds.end(), [](int s) { return s >= 818 && s <= 823; });
        // Layout 2 or category 3 needs compass steps only; any other record needs forward steps
        // and turns only.
        if (r.Layout() == 2 || r.Category() == 3) EXPECT_TRUE(compassSteps) << "puzzle " << r.Puzzle();
        else EXPECT_TRUE(turnSteps) << "puzzle " << r.Puzzle();
        EXPECT_LE(sounds.size(), 3u) << "puzzle " << r.Puzzle() << ": one clue line per direction";
    }
    // Guards against the type filter matching almost nothing.
    EXPECT_GT(routes, 20);
}

TEST_F(PuzzleData, GoToGoalsCanBeReachedRoundTheRocks) {
    for (const Record& r : All()) {
        if (r.Type() != 0) continue;
        auto rocks = BlockersOf(r);
        auto others = DecoysOf(r);
        std::pair<int, int> goal{r.GoalX(), r.GoalY()}, start{r.StartX(), r.StartY()};
        // Start and goal must differ, and neither may hold a blocker or a decoy.
        EXPECT_NE(goal, start) << "puzzle " << r.Puzzle();
        EXPECT_EQ(std::count(rocks.begin(), rocks.end(), goal) + std::count(rocks.begin(), rocks.end(), start), 0);
        EXPECT_EQ(std::count(others.begin(), others.end(), goal) + std::count(others.begin(), others.end(), start), 0);
        // A breadth-first search over the 8x8 field from the start, with four neighbours per cell.
        // Only blockers stop it; decoys do not.
        std::set<std::pair<int, int>> seen{start};
        std::deque<std::pair<int, int>> queue{start};
        while (!queue.empty()) {
            auto [x, y] = queue.front();
            queue.pop_front();
            const int dx[4] = {0, 1, 0, -1}, dy[4] = {1, 0, -1, 0};
            for (int d = 0; d < 4; ++d) {
                std::pair<int, int> next{x + dx[d], y + dy[d]};
                if (next.first < 0 || next.first > 7 || next.second < 0 || next.second > 7) continue;
                // insert's second member is false for a cell already seen, so each cell is queued
                // at most once.
                if (std::count(rocks.begin(), rocks.end(), next) || !seen.insert(next).second) continue;
                queue.push_back(next);
            }
        }
        EXPECT_TRUE(seen.count(goal)) << "puzzle " << r.Puzzle() << ": the goal cannot be reached";
    }
}

TEST_F(PuzzleData, EveryGoalHasRewardScenesWhosePicturesExist) {
    // Two reward tables of 4-value records. For reward index k, slot k*4+1 holds the count (1 or
    // 2), and the next slots hold the scenes.
    std::vector<int16_t> rotations[2] = {file.Table(797), file.Table(798)};
    ASSERT_EQ(rotations[0].size(), rotations[1].size());
    std::set<int> scenes;
    for (const Record& r : All()) {
        // The index the title looks the goal up at.
        int k = titledata::RewardIndexOf(static_cast<int16_t>(r.GoalKind()), static_cast<int16_t>(r.GoalValue()));
        ASSERT_GE(k, 0) << "puzzle " << r.Puzzle();
        for (const auto& table : rotations) {
            // Checks that the record's last slot exists before the count and up to two scenes are
            // read.
            ASSERT_LT(static_cast<size_t>(k * 4 + 3), table.size());
            int n = table[static_cast<size_t>(k * 4 + 1)];
            ASSERT_TRUE(n == 1 || n == 2) << "reward index " << k;
            // A set collects the scenes, so each one is checked once even when many goals share
            // it.
            for (int i = 0; i < n; ++i) scenes.insert(table[static_cast<size_t>(k * 4 + 2 + i)]);
        }
    }
    // Sounds are checked only when SND 52 is present, so data built without sounds skips that
    // check.
    bool hasSounds = file.Has(tags::SND, 52);
    for (int scene : scenes) {
        // A scene's scripts are in table 500 plus its number: at most ten, with 0 meaning an empty
        // slot.
        std::vector<int16_t> scripts = file.Table(500 + scene);
        ASSERT_FALSE(scripts.empty()) << "reward " << scene;
        ASSERT_LE(scripts.size(), 10u);
        for (int script : scripts) {
            if (script == 0) continue;
            auto bytes = file.Item(tags::ANI, script);
            ASSERT_TRUE(bytes) << "ANI " << script;
            std::vector<AniRecord> records = ParseAniItem(*bytes);
            EXPECT_FALSE(records.empty());
            for (const AniRecord& a : records) {
                // Operand 2 is skipped because it names no sprite.
                if (a.opcode == AI_SET_SPRITE && a.operand != 2) {
                    EXPECT_TRUE(file.Has(tags::SPR, a.operand)) << "ANI " << script << " sprite " << a.operand;
                }
                if ((a.opcode == AI_PLAY_SOUND || a.opcode == AI_PLAY_ON_CHANNEL) && hasSounds) {
                    EXPECT_TRUE(file.Has(tags::SND, a.operand)) << "ANI " << script << " sound " << a.operand;
                }
            }
        }
    }
}

}  // namespace
