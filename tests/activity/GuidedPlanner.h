// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a test plays a guided puzzle from what the trace tells: the puzzle as set
// ("puzzle" event), the items laid for it ("lay" events) and the route it was told
// ("clue" event). It plans the presses that solve it without a mistake, and finds a
// press that is certainly wrong.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace guidedplan {

struct Spot {
    int x = 0, y = 0;
    friend bool operator==(const Spot&, const Spot&) = default;
};

struct Puzzle {
    int number = 0, type = 0, kind = 0, goal = 0;
    Spot goalCell, start;
    int facing = 0, set = 0, level = 0, layout = 0, category = 0;
    bool fromEvent = false;  // the event named layout and category itself
    bool pressed = false;    // start and facing are where the last press left the walker
    std::vector<Spot> blockers;
    std::vector<Spot> marbles;        // every marble laid for it (goal and decoys)
    std::vector<int> directions;      // the spoken route (route puzzles)
};

// The numbers of a list value of a trace line ("sounds":[833,841]).
std::vector<int> ListField(const std::string& line, const std::string& name);

// The puzzle that the trace's last "puzzle" event sets, with the items laid after
// it and the first clue said after it, starting where the last press after it left
// the walker; nothing when the trace has no puzzle.
std::optional<Puzzle> LastPuzzle(const std::vector<std::string>& trace);

// Fills in what the "puzzle" event leaves out (layout, category, blockers) from the
// data's tables: the set's puzzle table (records of 13 values) and the blocker
// places (records of 6 values). Nothing changes when the event carried them.
void CompleteFromTables(Puzzle& puzzle, std::span<const int16_t> setTable, std::span<const int16_t> blockerTable);

// The presses that solve the puzzle with no mistake (empty when none is found).
std::vector<int> SolvingPresses(const Puzzle& puzzle);

// Presses that end in a wrong one, the others right (empty when the puzzle allows
// none from where the walker stands): a wrong arrow, or in a go-to puzzle played
// with the turns, a turn away from the goal and then forward.
std::vector<int> MistakePresses(const Puzzle& puzzle);

}  // namespace guidedplan
