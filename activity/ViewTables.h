// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tables that put the first-person view together: which cells each view shows,
// where and how large a marble or blocker seen in each of those cells is drawn, the
// ground pictures of the turning frames, and the places of the route's footprints.

#include <array>
#include <cstdint>
#include <optional>

#include "activity/IntTable.h"

// A cell the view can show, relative to the walker's cell.
struct ViewOffset {
    int16_t dx = 0;
    int16_t dy = 0;
};

// Where an item seen in one cell of the view is drawn (view-relative) and its size
// step (the sprite value; -100 none).
struct ViewSlot {
    int16_t x = 0;
    int16_t y = 0;
    int16_t sprite = -100;
};

// Table 210: for each view index, kEntries cells (dx, dy); a dx of -100 ends the
// view index's list, for the entries after it too. Where each list ends is found
// once, when the table is set: the view asks for every entry of a list each frame.
class CellTable {
public:
    static constexpr int kViewIndexes = 28;  // 0..15 standing and turning, 16..27 steps
    static constexpr int kEntries = 24;      // cells per view index
    static constexpr int16_t kEndOfCells = -100;

    CellTable() = default;
    CellTable(IntTable table);  // implicit: a parsed or loaded table is set as it is

    // Entry i of view index v, or nothing when the list ended before it or the
    // table is too short.
    std::optional<ViewOffset> CellOf(int viewIndex, int entry) const;

private:
    IntTable table_;
    // Per view index, the entries before its list ends (or the table does).
    std::array<uint8_t, kViewIndexes> listLengths_{};
};

struct ViewTables {
    static constexpr int kViewIndexes = CellTable::kViewIndexes;
    static constexpr int kEntries = CellTable::kEntries;  // cells per view index and slots per phase
    static constexpr int16_t kEndOfCells = CellTable::kEndOfCells;
    static constexpr int16_t kNoSprite = -100;

    // Tables 210 (cells), 220 (marble slots), 230 (turn grounds), 240 (trail) and
    // 250 (blocker slots) of the running module.
    static ViewTables Load();

    // Entry i of view index v, or nothing when the list ended before it (dx = -100)
    // or the table is too short.
    std::optional<ViewOffset> CellOf(int viewIndex, int entry) const { return cells.CellOf(viewIndex, entry); }
    ViewSlot MarbleSlot(int phase, int entry) const { return SlotOf(marbleSlots, phase, entry); }
    ViewSlot BlockerSlot(int phase, int entry) const { return SlotOf(blockerSlots, phase, entry); }
    // Ground sprite of a turning frame (phase 3..5) for distances [first][second];
    // -100 when the table holds none.
    int16_t TurnGround(int phase, int first, int second) const;
    // Record o * 32 + i * 4 + r of the trail table: a, b, sprite.
    ViewSlot TrailRecord(int record) const;

    CellTable cells;
    IntTable marbleSlots;
    IntTable turnGrounds;
    IntTable trail;
    IntTable blockerSlots;

private:
    static ViewSlot SlotOf(const IntTable& table, int phase, int entry);
};
