// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The first-person view's 'IN#' tables, all worked out from the one camera model:
//   210 cells in view: for each of the 28 view indexes, 24 (dx, dy) entries relative
//       to the walker's cell, the unused ones dx = -100;
//   220 marble slots and 250 blocker slots: for each of the six drawing phases, 24
//       records (x, y, size step) - where an item in entry i's cell stands on the
//       screen (relative to the view area) and how big it is drawn;
//   230 turn grounds: blocks of 8 x 8 ground sprites [first][second edge distance]
//       for the three turn phases (block 0 is not used);
//   240 trail: footprint places (y below the horizon, x, sprite) on the lawn.
//
// Drawing phases: 0 standing, 1 and 2 a third and two thirds of a step forward,
// 3, 4, 5 turned 22.5, 45 and 67.5 degrees right of the base facing. View index
// 4d is standing facing d, 4d + k turned k x 22.5 degrees right of d (phase 2 + k),
// 16 + d and 20 + d the step frames and 24 + d the step's end (phase 0, entries one
// cell further on).

#include <cstdint>
#include <vector>

#include "tools/databuilder/FieldCamera.h"

namespace databuilder {

inline constexpr int kViewIndexes = 28;
inline constexpr int kDrawingPhases = 6;
inline constexpr int kSlotsPerPhase = 24;
inline constexpr int16_t kNoEntry = -100;

// Turn ground sprites: parity x 85 + entry, entry = kTurnGroundBase +
// (phase - 3) x 16 + min(first, 3) x 4 + min(second, 3).
inline constexpr int kTurnGroundBase = 128;
inline constexpr int kTurnGroundParityStride = 85;
// Footprint sprites: kFootprintBase + orientation x 4 + rows ahead.
inline constexpr int kFootprintBase = 180;

FieldCamera CameraForPhase(int phase);
int PhaseOfView(int viewIndex);
int DirectionOfView(int viewIndex);
// 1 for the step's end frames, whose entries lie one cell further on.
int AdvanceOfView(int viewIndex);

// (dx, dy) on the field of (forward, right) for facing d (0 north, 1 east, 2 south,
// 3 west; x grows eastward, y northward).
struct CellOffset {
    int dx = 0;
    int dy = 0;
};
CellOffset RotateToFacing(int forward, int right, int facing);

int TurnGroundEntry(int phase, int first, int second);

// The ground point a footprint of table 240 marks, and its sprite (or none).
struct FootprintPlace {
    double forward = 0;
    double right = 0;
};
FootprintPlace FootprintGroundPoint(int orientation, int slot, int rowsAhead);

struct FieldTables {
    std::vector<int16_t> cells;         // 210
    std::vector<int16_t> marbleSlots;   // 220
    std::vector<int16_t> turnGrounds;   // 230
    std::vector<int16_t> trail;         // 240
    std::vector<int16_t> blockerSlots;  // 250
};

FieldTables MakeFieldTables();

// An 'IN#' item: a 16-bit count of values, then the values, little-endian.
std::vector<uint8_t> EncodeIntTable(const std::vector<int16_t>& values);

}  // namespace databuilder
