// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/PuzzleTables.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>
#include <stdexcept>


namespace databuilder {
namespace {

// Reads the tab-separated puzzle table and the reward rotation table into Puzzle and
// RewardRotation values, then packs them into the int16 tables of PuzzleTables. Each line is split
// and trimmed, and each column helper reports a fault through Line::Fail, which throws with the
// source name and line number, so the first bad field stops the whole read. ParsePuzzles and
// ParseRewardRotations run before MakePuzzleTables, which checks that each puzzle's goal has a
// rotation and then lays out the places and rotation tables. kEndOfPlaces fills both x and y of an
// unused place slot.
constexpr int16_t kEndOfPlaces = -100;
// Each set's list in a rotation record has two slots after cursor and count, so
// ParseRewardRotations rejects a third reward.
constexpr int kMaxRewardsPerSet = 2;

// Carries the source name and 1-based line number of the line being read; it holds source by
// reference, so it must not outlive that string.
struct Line {
    const std::string& source;
    int number;

    // Being [[noreturn]] lets the helpers below end with a call to Fail and no return statement.
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error(source + " line " + std::to_string(number) + ": " + what);
    }
};

// Always returns at least one part: empty text gives one empty string, and two separators in a row
// give an empty part between them, e.g. "a  b" split on ' ' is {"a", "", "b"}.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

std::string Trim(std::string_view s) {
    // Only spaces and carriage returns are cut, so tabs at either end stay and still count as
    // column separators.
    size_t a = s.find_first_not_of(" \r");
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(" \r");
    return std::string(s.substr(a, b - a + 1));
}

// Each data line of a table, with its line number: blank lines and # comments skipped.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
    // Counts every raw line, skipped ones too, so reported numbers match the file as an editor
    // shows it.
    int number = 0;
    for (const std::string& raw : Split(text, '\n')) {
        ++number;
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        visit(line, number);
    }
}

int Number(const Line& at, std::string_view text, int low, int high, const char* what) {
    int value = 0;
    // The whole text must be a number: from_chars stops at the first other character, and the end
    // check then rejects input such as "12a".
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        at.Fail(std::string(what) + " '" + std::string(text) + "' is not a number from " + std::to_string(low) + " to " +
                std::to_string(high));
    }
    return value;
}

FieldCell Cell(const Line& at, std::string_view text) {
    std::vector<std::string> xy = Split(text, ',');
    if (xy.size() != 2) at.Fail("a cell is written x,y, not '" + std::string(text) + "'");
    // Both coordinates lie on an 8 by 8 field, 0 to 7.
    return {Number(at, xy[0], 0, 7, "x"), Number(at, xy[1], 0, 7, "y")};
}

std::vector<FieldCell> Cells(const Line& at, const std::string& text) {
    std::vector<FieldCell> cells;
    // A single dash stands for no cells; extra spaces between cells give empty parts, which are
    // skipped.
    if (text == "-") return cells;
    for (const std::string& part : Split(text, ' ')) {
        if (!part.empty()) cells.push_back(Cell(at, part));
    }
    if (cells.size() > kMaxPlaces) at.Fail("at most 3 cells");
    return cells;
}

int Facing(const Line& at, const std::string& text) {
    static const std::string kLetters = "NESW";
    if (text.size() != 1 || kLetters.find(text[0]) == std::string::npos) at.Fail("facing is N, E, S or W");
    // Returns the letter's position: N 0, E 1, S 2, W 3.
    return static_cast<int>(kLetters.find(text[0]));
}

int Direction(const Line& at, const std::string& phrase) {
    std::istringstream words(phrase);
    std::string first, second, extra;
    // Reading a third word means the phrase has too many; an empty second word fails in Number
    // below.
    words >> first >> second >> extra;
    if (!extra.empty()) at.Fail("cannot read the direction '" + phrase + "'");
    if (first == "turn" && second == "right") return kTurnRightSound;
    if (first == "turn" && second == "left") return kTurnLeftSound;
    const std::pair<const char*, int> kSteps[] = {
        {"north", kNorthOne}, {"east", kEastOne}, {"south", kSouthOne}, {"west", kWestOne}, {"forward", kForwardOne}};
    for (auto [word, one] : kSteps) {
        // Step sounds for 1 to 4 cells are consecutive from the one-cell sound, so "north 3" gives
        // kNorthOne + 2.
        if (first == word) return one + Number(at, second, 1, 4, "a step count") - 1;
    }
    at.Fail("cannot read the direction '" + phrase + "'");
}

std::vector<int> Directions(const Line& at, const std::string& text) {
    std::vector<int> sounds;
    if (text == "-") return sounds;
    // Phrases are separated by commas and trimmed, so "turn left, forward 2" gives two sounds.
    for (const std::string& phrase : Split(text, ',')) sounds.push_back(Direction(at, Trim(phrase)));
    // One clue line is written for each direction, and there are three lines.
    if (sounds.size() > 3) at.Fail("at most three directions");
    return sounds;
}

// Returns the position of text within words, so the order of the list fixes the stored value.
int Choice(const Line& at, const std::string& text, std::initializer_list<const char*> words, const char* what) {
    int i = 0;
    for (const char* word : words) {
        if (text == word) return i;
        ++i;
    }
    at.Fail(std::string("unknown ") + what + " '" + text + "'");
}

Puzzle ParsePuzzle(const Line& at, const std::vector<std::string>& f) {
    // Columns, in order: set, number, goal, goal cell, start cell, facing, buttons, kind, level,
    // blockers, decoys, directions.
    if (f.size() != 12) at.Fail("12 columns expected, found " + std::to_string(f.size()));
    Puzzle p;
    p.set = Choice(at, f[0], {"A", "B"}, "set");
    WalkRecord& r = p.record;
    r.puzzle = static_cast<int16_t>(Number(at, f[1], 1, kMaxPuzzleNumber, "puzzle number"));
    // A negative result means the goal name is unknown.
    const int goal = titledata::GoalValueOf(f[2]);
    if (goal < 0) at.Fail("unknown goal '" + f[2] + "'");
    r.goalValue = static_cast<int16_t>(goal);
    r.goalKind = titledata::GoalKindOf(goal);
    FieldCell goalCell = Cell(at, f[3]);
    FieldCell start = Cell(at, f[4]);
    r.goalX = static_cast<int16_t>(goalCell.x);
    r.goalY = static_cast<int16_t>(goalCell.y);
    r.startX = static_cast<int16_t>(start.x);
    r.startY = static_cast<int16_t>(start.y);
    r.facing = static_cast<int16_t>(Facing(at, f[5]));
    // "compass" stores kLayoutCompass and "turns" the value after it.
    r.layout = static_cast<int16_t>(titledata::kLayoutCompass + Choice(at, f[6], {"compass", "turns"}, "buttons"));
    r.type = static_cast<int16_t>(Choice(at, f[7], {"goto", "route"}, "kind"));
    r.category = static_cast<int16_t>(Number(at, f[8], 1, 3, "level"));
    p.blockers = Cells(at, f[9]);
    p.decoys = Cells(at, f[10]);
    // The record only flags whether any blockers or decoys exist; their cells go into the separate
    // places tables.
    r.blockersWanted = p.blockers.empty() ? 0 : 1;
    r.decoysWanted = p.decoys.empty() ? 0 : 1;
    p.directions = Directions(at, f[11]);
    // A goto puzzle may have no directions.
    if (r.type == titledata::kPuzzleRoute && p.directions.empty()) at.Fail("a route puzzle needs its directions");
    return p;
}

void AppendPlaces(std::vector<int16_t>& out, const std::vector<FieldCell>& cells) {
    // Always writes kMaxPlaces pairs, padding unused ones with the end marker, so each record is 6
    // values: one cell (2,3) gives 2, 3, -100, -100, -100, -100.
    for (int i = 0; i < kMaxPlaces; ++i) {
        if (i < static_cast<int>(cells.size())) {
            out.push_back(static_cast<int16_t>(cells[i].x));
            out.push_back(static_cast<int16_t>(cells[i].y));
        } else {
            out.push_back(kEndOfPlaces);
            out.push_back(kEndOfPlaces);
        }
    }
}

// Places tables hold one record per possible puzzle number, so that every puzzle's
// record (at its own index rule) is its own.
std::vector<int16_t> PlacesTable(const std::vector<Puzzle>& puzzles, int records, bool blockers) {
    std::vector<std::vector<FieldCell>> byRecord(static_cast<size_t>(records));
    for (const Puzzle& p : puzzles) {
        // Blockers are shifted by 88 and wrapped: with 100 records, puzzle 5 gives (-83 % 100 +
        // 100) % 100 = 17; adding records before the second % brings a negative remainder back
        // into range. Decoys use the plain remainder, 5.
        int index = blockers ? ((p.record.puzzle - 88) % records + records) % records : p.record.puzzle % records;
        // A record that no puzzle maps to keeps an empty list and becomes all end markers.
        byRecord[static_cast<size_t>(index)] = blockers ? p.blockers : p.decoys;
    }
    std::vector<int16_t> out;
    for (const auto& cells : byRecord) AppendPlaces(out, cells);
    return out;
}

std::vector<int16_t> RotationTable(const std::vector<RewardRotation>& rewards, bool setB) {
    // One 4-value record per reward index, zero-filled, so an index without a rotation has count 0
    // and the cursor slot starts at 0.
    std::vector<int16_t> out(static_cast<size_t>(titledata::kRewardIndexes) * 4, 0);
    for (const RewardRotation& r : rewards) {
        const std::vector<int>& list = setB ? r.setB : r.setA;
        size_t at = static_cast<size_t>(r.index) * 4;
        // Slot 0 is the cursor and is left 0; slot 1 the count; slots 2 and 3 the rewards, which
        // kMaxRewardsPerSet keeps within the record.
        out[at + 1] = static_cast<int16_t>(list.size());
        for (size_t i = 0; i < list.size(); ++i) out[at + 2 + i] = static_cast<int16_t>(list[i]);
    }
    return out;
}

// The reward index of a goal value as the tables name it; -1 for none.
int RewardIndexOfValue(int goalValue) {
    // GoalValueOf gives a negative value for an unknown name, which maps to -1 here without being
    // passed on.
    if (goalValue < 0) return -1;
    return titledata::RewardIndexOf(titledata::GoalKindOf(goalValue), static_cast<int16_t>(goalValue));
}

}  // namespace

std::vector<Puzzle> ParsePuzzles(std::string_view text, const std::string& source) {
    std::vector<Puzzle> puzzles;
    // Collects puzzle numbers to reject one used twice, since each number owns its record in the
    // places tables and its own directions table.
    std::set<int> numbers;
    ForEachLine(text, [&](const std::string& line, int number) {
        Line at{source, number};
        Puzzle p = ParsePuzzle(at, Split(line, '\t'));
        if (!numbers.insert(p.record.puzzle).second) at.Fail("puzzle number " + std::to_string(p.record.puzzle) + " used twice");
        puzzles.push_back(std::move(p));
    });
    return puzzles;
}

std::vector<RewardRotation> ParseRewardRotations(std::string_view text, const std::string& source) {
    std::vector<RewardRotation> rotations;
    ForEachLine(text, [&](const std::string& line, int number) {
        Line at{source, number};
        std::vector<std::string> f = Split(line, '\t');
        if (f.size() != 3) at.Fail("3 columns expected: goal, set A rewards, set B rewards");
        RewardRotation r;
        // The goal name resolves to a value and then to its reward index; either step failing ends
        // as -1.
        r.index = RewardIndexOfValue(titledata::GoalValueOf(f[0]));
        if (r.index < 0) at.Fail("unknown goal '" + f[0] + "'");
        for (int set = 0; set < 2; ++set) {
            std::vector<int>& list = set == 0 ? r.setA : r.setB;
            // Column 1 holds set A's rewards and column 2 set B's, separated by spaces.
            for (const std::string& word : Split(f[static_cast<size_t>(1 + set)], ' ')) {
                if (!word.empty()) list.push_back(Number(at, word, 1, 499, "reward"));
            }
            // Each set needs one or two rewards.
            if (list.empty() || list.size() > kMaxRewardsPerSet) at.Fail("one or two rewards for each set");
        }
        rotations.push_back(std::move(r));
    });
    return rotations;
}

PuzzleTables MakePuzzleTables(const std::vector<Puzzle>& puzzles, const std::vector<RewardRotation>& rewards) {
    PuzzleTables t;
    // Ends as the highest puzzle number plus one, sizing the places tables so every puzzle number
    // has a record.
    int records = 0;
    for (const Puzzle& p : puzzles) {
        const auto values = p.record.Values();
        // Puzzle records go into their set's table in input order, 13 values each.
        std::vector<int16_t>& table = p.set == 0 ? t.setA : t.setB;
        table.insert(table.end(), values.begin(), values.end());
        records = std::max(records, p.record.puzzle + 1);
        // operator[] creates the entry even for a puzzle with no directions, so each puzzle gets a
        // table 800 + p, possibly empty.
        std::vector<int16_t>& directions = t.directions[p.record.puzzle];
        for (int s : p.directions) directions.push_back(static_cast<int16_t>(s));
        int index = RewardIndexOfValue(p.record.goalValue);
        // The puzzle's goal must match the index of some rotation; otherwise the build stops here.
        bool rewarded = std::any_of(rewards.begin(), rewards.end(), [index](const RewardRotation& r) { return r.index == index; });
        if (!rewarded) throw std::runtime_error("puzzle " + std::to_string(p.record.puzzle) + ": its goal has no reward");
    }
    // Taking at least 1 keeps the modulo in PlacesTable from dividing by zero when there are no
    // puzzles.
    t.blockers = PlacesTable(puzzles, std::max(records, 1), true);
    t.decoys = PlacesTable(puzzles, std::max(records, 1), false);
    t.rewardsA = RotationTable(rewards, false);
    t.rewardsB = RotationTable(rewards, true);
    return t;
}

}  // namespace databuilder
