// SPDX-License-Identifier: GPL-3.0-or-later
#include "activity/Field.h"

#include "calls/VtrOptions.h"

// Only the low two bits count, so 4 means north and -1 means west. For example, NextCell({7,3},
// kEast) gives {8,3}, which is off the field.
Cell NextCell(Cell c, int direction) {
    switch (direction & 3) {
        case kNorth: return {c.x, static_cast<int16_t>(c.y + 1)};
        case kEast: return {static_cast<int16_t>(c.x + 1), c.y};
        case kSouth: return {c.x, static_cast<int16_t>(c.y - 1)};
        default: return {static_cast<int16_t>(c.x - 1), c.y};
    }
}

// Both coordinates must lie in 0..7.
bool InsideField(Cell c) { return c.x >= 0 && c.x < kFieldSize && c.y >= 0 && c.y < kFieldSize; }

// Cells lie 28 map pixels apart, and rows grow upward. Cell (0,0) maps to (400,270) and cell (7,7)
// maps to (596,74).
Point MapPosition(Cell c) { return {400 + 28 * c.x, 270 - 28 * c.y}; }

Field::Field() {
    // kEmptyCell is -100, so marble slot 0 is never mistaken for an empty cell.
    for (auto& column : cells) column.fill(kEmptyCell);
}

int16_t Field::At(Cell c) const {
    // Cells off the field read as empty, so callers can look past an edge without a bounds check.
    if (!InsideField(c)) return kEmptyCell;
    return cells[static_cast<size_t>(c.x)][static_cast<size_t>(c.y)];
}

bool Field::CanEnter(Cell c) const {
    if (!InsideField(c)) return false;
    const int16_t value = At(c);
    // Empty cells and marble cells let the walker in; only values from kBlockerBase to
    // kBlockerBase + 3 keep it out.
    return value < kBlockerBase || value > kBlockerBase + 3;
}

FieldItem* Field::ItemAt(Cell c) const {
    const int16_t value = At(c);
    // Values 0..9 name marble slots and 100..102 name blocker slots; any other value gives null.
    if (value >= 0 && value < kMarbleSlots) return marbles[static_cast<size_t>(value)].get();
    if (value >= kBlockerBase && value < kBlockerBase + kBlockerSlots)
        return blockers[static_cast<size_t>(value - kBlockerBase)].get();
    return nullptr;
}

Marble* Field::MarbleAt(Cell c) const {
    const int16_t value = At(c);
    if (value < 0 || value >= kMarbleSlots) return nullptr;
    return marbles[static_cast<size_t>(value)].get();
}

Marble* Field::NewMarble(Cell c, int16_t colour, int16_t mapSprite) {
    if (!InsideField(c) || At(c) != kEmptyCell) return nullptr;
    // kColourIcon is replaced by the colour's own icon, chosen with the marble-patterns option.
    if (mapSprite == Marble::kColourIcon) mapSprite = titledata::MarbleIcon(colour, VtrMarblePatterns());
    // The first free slot is used. When all ten are taken, the cell is left as it was and null is
    // returned.
    for (size_t slot = 0; slot < marbles.size(); ++slot) {
        if (marbles[slot]) continue;
        marbles[slot] = std::make_unique<Marble>(colour, mapSprite);
        Slot(c) = static_cast<int16_t>(slot);
        const Point p = MapPosition(c);
        marbles[slot]->PlaceOnMap(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y));
        return marbles[slot].get();
    }
    return nullptr;
}

Blocker* Field::NewBlocker(Cell c) {
    if (!InsideField(c) || At(c) != kEmptyCell) return nullptr;
    for (size_t slot = 0; slot < blockers.size(); ++slot) {
        if (blockers[slot]) continue;
        blockers[slot] = std::make_unique<Blocker>();
        // A blocker in slot s is stored in the cell as 100 + s, which keeps it apart from marble
        // values.
        Slot(c) = static_cast<int16_t>(kBlockerBase + slot);
        const Point p = MapPosition(c);
        blockers[slot]->PlaceOnMap(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y));
        return blockers[slot].get();
    }
    return nullptr;
}

void Field::RemoveAt(Cell c) {
    const int16_t value = At(c);
    // Resetting the slot destroys the item, and FieldItem's destructor deletes both of its
    // animations. An empty cell or a cell off the field changes nothing here.
    if (value >= 0 && value < kMarbleSlots) marbles[static_cast<size_t>(value)].reset();
    if (value >= kBlockerBase && value < kBlockerBase + kBlockerSlots)
        blockers[static_cast<size_t>(value - kBlockerBase)].reset();
    if (InsideField(c)) Slot(c) = kEmptyCell;
}

void Field::RemoveAllMarbles() {
    for (int16_t x = 0; x < kFieldSize; ++x)
        for (int16_t y = 0; y < kFieldSize; ++y)
            if (MarbleAt({x, y})) RemoveAt({x, y});
}

void Field::RemoveAllBlockers() {
    for (int16_t x = 0; x < kFieldSize; ++x)
        for (int16_t y = 0; y < kFieldSize; ++y)
            if (!CanEnter({x, y})) RemoveAt({x, y});
}

int Field::MarbleCount() const {
    int count = 0;
    // This counts filled slots, not cells.
    for (const auto& marble : marbles) count += marble ? 1 : 0;
    return count;
}
