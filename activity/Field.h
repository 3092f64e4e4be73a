// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The field of eight by eight cells the walker moves on: directions and cells, the
// map position of a cell, and the grid that says what lies in each cell (nothing,
// one of the ten marble slots or one of the three blocker slots).

#include <array>
#include <cstdint>
#include <memory>

#include "activity/FieldItem.h"
#include "base/Types.h"

// Directions: 0 north (row grows), 1 east (column grows), 2 south, 3 west.
enum Direction : int { kNorth = 0, kEast = 1, kSouth = 2, kWest = 3 };

inline int TurnRight(int facing) { return (facing + 1) & 3; }
inline int TurnLeft(int facing) { return (facing + 3) & 3; }

struct Cell {
    int16_t x = 0;
    int16_t y = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

inline constexpr int kFieldSize = 8;

// The cell next to c in direction d (it may lie outside the field).
Cell NextCell(Cell c, int direction);
bool InsideField(Cell c);
// Where a cell's centre lies on the overhead map (scene coordinates).
Point MapPosition(Cell c);

// What the grid holds per cell.
inline constexpr int16_t kEmptyCell = -100;
inline constexpr int16_t kBlockerBase = 100;  // 100..102: the blocker in slot value - 100
inline constexpr int kMarbleSlots = 10;
inline constexpr int kBlockerSlots = 3;

class Field {
public:
    Field();
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    int16_t At(Cell c) const;
    // A cell can be entered when it lies on the field and holds no blocker; a
    // marble's cell can be entered.
    bool CanEnter(Cell c) const;
    // The marble or blocker in a cell, or null (also outside the field).
    FieldItem* ItemAt(Cell c) const;
    Marble* MarbleAt(Cell c) const;

    // New items in the first free slot, shown on the map at the cell; null when
    // every slot of the kind is taken or the cell is not empty.
    Marble* NewMarble(Cell c, int16_t colour, int16_t mapSprite = Marble::kColourIcon);
    Blocker* NewBlocker(Cell c);
    // Destroys the item in a cell and empties the cell.
    void RemoveAt(Cell c);
    void RemoveAllMarbles();
    void RemoveAllBlockers();
    int MarbleCount() const;
    int FreeMarbleSlots() const { return kMarbleSlots - MarbleCount(); }

    Marble* MarbleInSlot(int slot) const { return marbles[static_cast<size_t>(slot)].get(); }
    Blocker* BlockerInSlot(int slot) const { return blockers[static_cast<size_t>(slot)].get(); }

private:
    int16_t& Slot(Cell c) { return cells[static_cast<size_t>(c.x)][static_cast<size_t>(c.y)]; }

    // Indexed [x][y].
    std::array<std::array<int16_t, kFieldSize>, kFieldSize> cells{};
    std::array<std::unique_ptr<Marble>, kMarbleSlots> marbles;
    std::array<std::unique_ptr<Blocker>, kBlockerSlots> blockers;
};
