// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The route trail of a guided puzzle: footprints in the first-person view and
// arrows on the map, one of each per step of the route. Laying it out queues every
// picture behind its own signal (39 + its number); revealing lets the walker's
// conductor release them one at a time with a tap; showing it whole releases them
// all at once. The state (the route, how many are placed and revealed, whether the
// trail shows) lives in the Walker; this class only works on it.

#include <cstdint>
#include <optional>

#include "activity/Field.h"
#include "activity/ViewTables.h"
#include "content/SoundNames.h"

class Walker;

// Where a picture of the trail stands (a footprint in the first-person view, an
// arrow on the map), and its sprite.
struct TrailPicture {
    int16_t x = 0;
    int16_t y = 0;
    int16_t sprite = 0;
    friend bool operator==(const TrailPicture&, const TrailPicture&) = default;
};

// The footprint of the step from one cell to the next as seen by a walker at a cell
// and facing, from the trail table ('IN#' 240); nothing when the step lies outside
// the table's eight columns and four rows or its record holds no sprite.
std::optional<TrailPicture> FootprintFor(const ViewTables& tables, Cell from, Cell to, Cell walker, int facing);
// The map arrow of a step between two neighbouring cells.
TrailPicture ArrowFor(Cell from, Cell to);

class RouteTrail {
public:
    static constexpr int16_t kFirstSignal = 39;
    static constexpr int16_t kTapSound = sounds::kFootprintTap;
    static constexpr int16_t kTapTicks = 21;
    static constexpr int16_t kArrowNorthSouth = 951;
    static constexpr int16_t kArrowEastWest = 952;
    static constexpr int16_t kFlashSprite = 898;
    static constexpr int16_t kFlashAfterSprite = 899;
    static constexpr int16_t kFlashSound = sounds::kFlash;

    explicit RouteTrail(Walker& walker) : walker(walker) {}

    // Queues a footprint and an arrow for every step of the route (the walked ones,
    // recoloured, first), each waiting for its signal; the trail now shows.
    void LayOut();
    // Lets the conductor reveal the next k footprints and arrows, a tap each.
    void Reveal(int k);
    // Stops the conductor and sounds and reveals every placed picture at once.
    void ShowWhole();
    // Flashes the cell the route's cursor is at on the map (the marker stays).
    void FlashCursorCell();
    // Clears when the trail or the flash marker shows.
    void ClearIfShown();
    // Hides the marker, the footprints and arrows, and redraws.
    void Clear();

private:
    Walker& walker;
    bool markerShown = false;
};
