// SPDX-License-Identifier: GPL-3.0-or-later
#include "activity/ViewTables.h"

namespace {
// Slot and trail records each hold three values: x, y and sprite.
constexpr size_t kSlotWidth = 3;
// Each turning phase has a block of 8 * 8 ground sprites.
constexpr size_t kGroundBlock = 64;
}  // namespace

ViewTables ViewTables::Load() {
    ViewTables t;
    t.cells = IntTable::Load(210);
    t.marbleSlots = IntTable::Load(220);
    t.turnGrounds = IntTable::Load(230);
    t.trail = IntTable::Load(240);
    t.blockerSlots = IntTable::Load(250);
    return t;
}

CellTable::CellTable(IntTable table) : table_(std::move(table)) {
    // Each view index's entries are counted up to the first end marker or the end of the table.
    // Entry e of view v starts at value (v * 24 + e) * 2, so view 1's entry 0 is at 48.
    for (size_t v = 0; v < listLengths_.size(); ++v) {
        uint8_t length = 0;
        for (size_t e = 0; e < kEntries; ++e) {
            const size_t at = (v * kEntries + e) * 2;
            // An entry needs both its values, and the list goes on only past entries
            // that do not end it.
            if (at + 1 >= table_.Size() || table_.At(at) == kEndOfCells) break;
            ++length;
        }
        listLengths_[v] = length;
    }
}

std::optional<ViewOffset> CellTable::CellOf(int viewIndex, int entry) const {
    if (viewIndex < 0 || viewIndex >= kViewIndexes || entry < 0) return std::nullopt;
    // The stored length answers both the end-marker case and the short-table case without reading
    // the table again.
    if (entry >= listLengths_[static_cast<size_t>(viewIndex)]) return std::nullopt;
    const size_t at = (static_cast<size_t>(viewIndex) * kEntries + static_cast<size_t>(entry)) * 2;
    return ViewOffset{table_.At(at), table_.At(at + 1)};
}

// Record phase * 24 + entry. Any index out of range gives the default slot, whose sprite is -100.
ViewSlot ViewTables::SlotOf(const IntTable& table, int phase, int entry) {
    if (phase < 0 || entry < 0 || entry >= kEntries) return {};
    const size_t record = static_cast<size_t>(phase) * kEntries + static_cast<size_t>(entry);
    if (record >= table.Records(kSlotWidth)) return {};
    return {table.At(record, kSlotWidth, 0), table.At(record, kSlotWidth, 1), table.At(record, kSlotWidth, 2)};
}

int16_t ViewTables::TurnGround(int phase, int first, int second) const {
    if (phase < 3 || phase > 5 || first < 0 || first >= 8 || second < 0 || second >= 8) return kNoSprite;
    // Phase 3 reads block 1 and phase 5 block 3, so block 0 is never read. For example, phase 4,
    // first 2 and second 5 give 2 * 64 + 16 + 5 = 149.
    const size_t at = static_cast<size_t>(phase - 2) * kGroundBlock + static_cast<size_t>(first) * 8 +
                      static_cast<size_t>(second);
    return turnGrounds.At(at, kNoSprite);
}

ViewSlot ViewTables::TrailRecord(int record) const {
    // A record past the table's end gives the default slot with no sprite.
    if (record < 0 || static_cast<size_t>(record) >= trail.Records(kSlotWidth)) return {};
    const auto r = static_cast<size_t>(record);
    return {trail.At(r, kSlotWidth, 0), trail.At(r, kSlotWidth, 1), trail.At(r, kSlotWidth, 2)};
}
