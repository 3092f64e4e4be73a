// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/FieldTables.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/ByteOrder.h"

namespace databuilder {
namespace {

// The trail table holds 2 x 8 x 4 = 64 entries of three values each, in that nesting order.
constexpr int kTrailOrientations = 2;
constexpr int kTrailSlots = 8;
constexpr int kTrailRows = 4;

std::vector<FieldCamera::Cell> CanonicalCells(int phase) {
    std::vector<FieldCamera::Cell> cells = CameraForPhase(phase).CellsInView();
    // Each phase has exactly kSlotsPerPhase slots in the tables.
    if (cells.size() > kSlotsPerPhase) throw std::logic_error("more cells in view than slots");
    return cells;
}

void AppendView(std::vector<int16_t>& out, int viewIndex) {
    int facing = DirectionOfView(viewIndex);
    int advance = AdvanceOfView(viewIndex);
    std::vector<FieldCamera::Cell> cells = CanonicalCells(PhaseOfView(viewIndex));
    // Slot i here and slot i of the phase's slot table name the same cell, because both lists come
    // from CanonicalCells.
    for (int i = 0; i < kSlotsPerPhase; ++i) {
        if (i < static_cast<int>(cells.size())) {
            // In a view with advance 1, each cell lies one further ahead of the old cell's centre.
            CellOffset o = RotateToFacing(cells[i].forward + advance, cells[i].right, facing);
            out.push_back(static_cast<int16_t>(o.dx));
            out.push_back(static_cast<int16_t>(o.dy));
        } else {
            out.push_back(kNoEntry);
            out.push_back(kNoEntry);
        }
    }
}

// Items stand on their cell's centre: the slot is that point on the screen, the
// size step follows from its depth. Marbles and blockers share the places.
void AppendSlots(std::vector<int16_t>& out, int phase) {
    FieldCamera camera = CameraForPhase(phase);
    std::vector<FieldCamera::Cell> cells = CanonicalCells(phase);
    for (int i = 0; i < kSlotsPerPhase; ++i) {
        if (i >= static_cast<int>(cells.size())) {
            out.insert(out.end(), {kNoEntry, kNoEntry, kNoEntry});
            continue;
        }
        const FieldCamera::Cell& c = cells[i];
        // The dereference relies on CellsInView listing only cells whose centres lie in front of
        // the eye.
        ViewPoint p = *camera.Project({static_cast<double>(c.forward), static_cast<double>(c.right), 0});
        out.push_back(static_cast<int16_t>(std::lround(p.x)));
        out.push_back(static_cast<int16_t>(std::lround(p.y)));
        out.push_back(static_cast<int16_t>(SizeStepForDepth(camera.DepthOf(c.forward, c.right))));
    }
}

void AppendTurnBlock(std::vector<int16_t>& out, int phase) {
    for (int first = 0; first < 8; ++first) {
        // Indexes 3..7 share the entry of 3: phase 4 with first 5 and second 1 gives
        // kTurnGroundBase + 16 + 12 + 1.
        for (int second = 0; second < 8; ++second) out.push_back(static_cast<int16_t>(TurnGroundEntry(phase, first, second)));
    }
}

void AppendFootprint(std::vector<int16_t>& out, int orientation, int slot, int rowsAhead) {
    FootprintPlace place = FootprintGroundPoint(orientation, slot, rowsAhead);
    auto p = CameraForPhase(0).Project({place.forward, place.right, 0});
    bool inView = p && p->x >= 0 && p->x < FieldCamera::kViewWidth && p->y >= FieldCamera::kHorizonY &&
                  p->y < FieldCamera::kViewHeight;
    if (!inView) {
        out.insert(out.end(), {0, 0, kNoEntry});
        return;
    }
    // Y comes first and is measured from the horizon, as a row of the ground-layer picture.
    out.push_back(static_cast<int16_t>(std::lround(p->y - FieldCamera::kHorizonY)));
    out.push_back(static_cast<int16_t>(std::lround(p->x)));
    out.push_back(static_cast<int16_t>(kFootprintBase + orientation * kTrailRows + rowsAhead));
}

}  // namespace

FieldCamera CameraForPhase(int phase) {
    switch (phase) {
        case 1: return FieldCamera(0, 1.0 / 3.0);
        case 2: return FieldCamera(0, 2.0 / 3.0);
        case 3: return FieldCamera(22.5, 0);
        case 4: return FieldCamera(45, 0);
        case 5: return FieldCamera(67.5, 0);
        default: return FieldCamera(0, 0);
    }
}

int PhaseOfView(int viewIndex) {
    // Views 0..15 come four per facing: a standing view, then turn phases 3..5 (view 6 is facing
    // 1, phase 4). Views 16..23 are step phases 1 and 2; views from 24 on stand one cell further
    // on.
    if (viewIndex >= 24) return 0;
    if (viewIndex >= 20) return 2;
    if (viewIndex >= 16) return 1;
    int k = viewIndex % 4;
    return k == 0 ? 0 : 2 + k;
}

int DirectionOfView(int viewIndex) { return viewIndex < 16 ? viewIndex / 4 : viewIndex % 4; }

int AdvanceOfView(int viewIndex) { return viewIndex >= 24 ? 1 : 0; }

CellOffset RotateToFacing(int forward, int right, int facing) {
    // Facing & 3 wraps any value into 0..3; facing 1 maps forward 2, right 1 to (2, -1).
    switch (facing & 3) {
        case 0: return {right, forward};
        case 1: return {forward, -right};
        case 2: return {-right, -forward};
        default: return {-forward, right};
    }
}

int TurnGroundEntry(int phase, int first, int second) {
    return kTurnGroundBase + (phase - 3) * 16 + std::min(first, 3) * 4 + std::min(second, 3);
}

// Orientation 0: a step along the line of sight, from the cell `slot - 3` to the
// right and `rowsAhead` ahead to the next cell ahead; 1: a step across it, from the
// cell `slot - 4` to the right to its right-hand neighbour. The print sits halfway.
FootprintPlace FootprintGroundPoint(int orientation, int slot, int rowsAhead) {
    // Slots 0..7 cover right -3..4 here and -3.5..3.5 across; slot 3, row 0 gives (0.5, 0).
    if (orientation == 0) return {rowsAhead + 0.5, static_cast<double>(slot - 3)};
    return {static_cast<double>(rowsAhead), slot - 4 + 0.5};
}

FieldTables MakeFieldTables() {
    FieldTables t;
    for (int v = 0; v < kViewIndexes; ++v) AppendView(t.cells, v);
    for (int p = 0; p < kDrawingPhases; ++p) AppendSlots(t.marbleSlots, p);
    t.blockerSlots = t.marbleSlots;
    // With this filler first, the block for phase p sits at index p - 2.
    AppendTurnBlock(t.turnGrounds, 4);  // block 0 is never used; a valid copy
    for (int p = 3; p <= 5; ++p) AppendTurnBlock(t.turnGrounds, p);
    for (int o = 0; o < kTrailOrientations; ++o) {
        for (int slot = 0; slot < kTrailSlots; ++slot) {
            for (int row = 0; row < kTrailRows; ++row) AppendFootprint(t.trail, o, slot, row);
        }
    }
    return t;
}

std::vector<uint8_t> EncodeIntTable(const std::vector<int16_t>& values) {
    // The count goes first as a signed 16-bit value, so the output is 2 + 2n bytes.
    if (values.size() > 32767) throw std::length_error("an 'IN#' table holds at most 32767 values");
    std::vector<uint8_t> out;
    out.reserve(2 + values.size() * 2);
    le::AppendS16(out, static_cast<int16_t>(values.size()));
    for (int16_t v : values) le::AppendS16(out, v);
    return out;
}

}  // namespace databuilder
