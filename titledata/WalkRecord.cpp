// SPDX-License-Identifier: GPL-3.0-or-later
#include "titledata/WalkRecord.h"

namespace titledata {

// The order here must match the indices in FromValues, or a record would not read back as it was
// written.
std::array<int16_t, WalkRecord::kValues> WalkRecord::Values() const {
    return {puzzle, goalKind, goalValue, goalX, goalY, startX, startY, facing,
            decoysWanted, blockersWanted, layout, type, category};
}

WalkRecord WalkRecord::FromValues(std::span<const int16_t> values) {
    // Values past the span's end read as 0 and any past the thirteenth are ignored: an 11-value
    // span gives type 0 and category 0, not the field default 1.
    auto v = [&](size_t k) -> int16_t { return k < values.size() ? values[k] : int16_t{0}; };
    WalkRecord w;
    w.puzzle = v(0);
    w.goalKind = v(1);
    w.goalValue = v(2);
    w.goalX = v(3);
    w.goalY = v(4);
    w.startX = v(5);
    w.startY = v(6);
    w.facing = v(7);
    w.decoysWanted = v(8);
    w.blockersWanted = v(9);
    w.layout = v(10);
    w.type = v(11);
    w.category = v(12);
    return w;
}

}  // namespace titledata
