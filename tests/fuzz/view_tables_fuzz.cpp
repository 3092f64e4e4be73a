// The activity's integer tables and the view's reading of them: any bytes as each
// of the five tables, then every lookup the view and the trail make.

#include <cstddef>
#include <cstdint>
#include <span>

#include "activity/ViewTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    // Five tables cut from the input at points its first bytes choose.
    ViewTables tables;
    IntTable* parts[] = {&tables.cells, &tables.marbleSlots, &tables.turnGrounds, &tables.trail, &tables.blockerSlots};
    size_t at = 0;
    for (size_t k = 0; k < 5; ++k) {
        const size_t length = at < size ? std::min<size_t>(size - at, size_t{data[at]} * 8) : 0;
        *parts[k] = IntTable::Parse(bytes.subspan(std::min(at, size), length));
        at += length + 1;
    }
    // Every lookup stays inside the tables, and one outside the ranges finds nothing.
    for (int v = -1; v <= ViewTables::kViewIndexes; ++v)
        for (int e = -1; e <= ViewTables::kEntries; ++e) {
            const bool outside = v < 0 || v >= ViewTables::kViewIndexes || e < 0 || e >= ViewTables::kEntries;
            if (tables.CellOf(v, e) && outside) __builtin_trap();
        }
    for (int phase = -1; phase <= 6; ++phase)
        for (int e = -1; e <= ViewTables::kEntries; ++e) {
            const bool outside = phase < 0 || e < 0 || e >= ViewTables::kEntries;
            const ViewSlot marble = tables.MarbleSlot(phase, e);
            const ViewSlot blocker = tables.BlockerSlot(phase, e);
            if (outside && (marble.sprite != ViewTables::kNoSprite || blocker.sprite != ViewTables::kNoSprite))
                __builtin_trap();
        }
    for (int phase = 2; phase <= 6; ++phase)
        for (int a = -1; a <= 8; ++a)
            for (int b = -1; b <= 8; ++b) {
                const bool outside = phase < 3 || phase > 5 || a < 0 || a > 7 || b < 0 || b > 7;
                if (outside && tables.TurnGround(phase, a, b) != ViewTables::kNoSprite) __builtin_trap();
            }
    for (int r = -1; r <= 64; ++r) (void)tables.TrailRecord(r);
    return 0;
}
