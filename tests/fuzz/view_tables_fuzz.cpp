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
    long sum = 0;
    for (int v = -1; v <= ViewTables::kViewIndexes; ++v)
        for (int e = -1; e <= ViewTables::kEntries; ++e)
            if (auto cell = tables.CellOf(v, e)) sum += cell->dx + cell->dy;
    for (int phase = -1; phase <= 6; ++phase)
        for (int e = -1; e <= ViewTables::kEntries; ++e)
            sum += tables.MarbleSlot(phase, e).sprite + tables.BlockerSlot(phase, e).x;
    for (int phase = 2; phase <= 6; ++phase)
        for (int a = -1; a <= 8; ++a)
            for (int b = -1; b <= 8; ++b) sum += tables.TurnGround(phase, a, b);
    for (int r = -1; r <= 64; ++r) sum += tables.TrailRecord(r).sprite;
    static volatile long sink = 0;
    sink = sum;
    return 0;
}
