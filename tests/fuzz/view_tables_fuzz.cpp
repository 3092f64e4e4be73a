// SPDX-License-Identifier: GPL-3.0-or-later
// The activity's integer tables and the view's reading of them: any bytes as each
// of the five tables, then every lookup the view and the trail make.

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "activity/ViewTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    // Five tables cut from the input at points its first bytes choose.
    IntTable parts[5];
    size_t at = 0;
    for (IntTable& part : parts) {
        const size_t length = at < size ? std::min<size_t>(size - at, size_t{data[at]} * 8) : 0;
        part = IntTable::Parse(bytes.subspan(std::min(at, size), length));
        at += length + 1;
    }
    ViewTables tables;
    tables.cells = std::move(parts[0]);
    tables.marbleSlots = std::move(parts[1]);
    tables.turnGrounds = std::move(parts[2]);
    tables.trail = std::move(parts[3]);
    tables.blockerSlots = std::move(parts[4]);
    // Every lookup stays inside the tables (inside the ranges any answer may come),
    // and one just outside the ranges finds nothing. The lookups inside are made
    // apart from those outside, so that no range test of this program's own runs for
    // each one: every comparison here is traced for coverage, and one per lookup
    // would cost more than the lookups.
    constexpr int kViews = ViewTables::kViewIndexes;
    constexpr int kEntries = ViewTables::kEntries;
    constexpr int16_t kNone = ViewTables::kNoSprite;
    for (int v = 0; v < kViews; ++v) {
        for (int e = 0; e < kEntries; ++e) (void)tables.CellOf(v, e);
        if (tables.CellOf(v, -1) || tables.CellOf(v, kEntries)) __builtin_trap();
    }
    for (int e = -1; e <= kEntries; ++e) {
        if (tables.CellOf(-1, e) || tables.CellOf(kViews, e)) __builtin_trap();
    }
    auto noSlot = [&tables](int phase, int e) {
        return tables.MarbleSlot(phase, e).sprite == kNone && tables.BlockerSlot(phase, e).sprite == kNone;
    };
    for (int phase = 0; phase <= 6; ++phase) {
        for (int e = 0; e < kEntries; ++e) {
            (void)tables.MarbleSlot(phase, e);
            (void)tables.BlockerSlot(phase, e);
        }
        if (!noSlot(phase, -1) || !noSlot(phase, kEntries)) __builtin_trap();
    }
    for (int e = -1; e <= kEntries; ++e) {
        if (!noSlot(-1, e)) __builtin_trap();
    }
    for (int phase = 3; phase <= 5; ++phase) {
        for (int a = 0; a < 8; ++a) {
            for (int b = 0; b < 8; ++b) (void)tables.TurnGround(phase, a, b);
            if (tables.TurnGround(phase, a, -1) != kNone || tables.TurnGround(phase, a, 8) != kNone) __builtin_trap();
        }
        for (int b = -1; b <= 8; ++b) {
            if (tables.TurnGround(phase, -1, b) != kNone || tables.TurnGround(phase, 8, b) != kNone) __builtin_trap();
        }
    }
    for (int a = -1; a <= 8; ++a)
        for (int b = -1; b <= 8; ++b) {
            if (tables.TurnGround(2, a, b) != kNone || tables.TurnGround(6, a, b) != kNone) __builtin_trap();
        }
    for (int r = -1; r <= 64; ++r) (void)tables.TrailRecord(r);
    return 0;
}
