// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture of what the walker sees, on the left of the scene: five layered
// animations (horizon, ground, right wall, left wall, near wall) plus the view
// animations of the items in sight, composed from the module's view tables.
//
// A standing view is shown at once. Turns and steps are queued as frames: each
// frame's changes on every layer and item wait behind AI_WAIT_SIGNAL 1, so that the
// walker's conductor changes them all together with one AI_SIGNAL 1.

#include <array>
#include <cstdint>

#include "activity/Field.h"
#include "activity/ViewTables.h"
#include "calls/VtrCalls.h"

// Cells between the walker and the field's edge on each side.
struct Distances {
    int16_t left = 0;
    int16_t ahead = 0;
    int16_t right = 0;
    int16_t behind = 0;
    friend bool operator==(const Distances&, const Distances&) = default;
};
Distances DistancesFor(Cell at, int facing);

class FirstPersonView {
public:
    // The rectangle every layer and item picture is clipped to (scene coordinates).
    static constexpr VtrRect16 kViewRect{19, 50, 348, 296};
    static constexpr int16_t kViewX = 19;
    static constexpr int16_t kViewY = 50;
    static constexpr int16_t kGroundY = 133;
    static constexpr std::array<Point, 3> kSideWallPlaces{Point{212, 133}, Point{250, 133}, Point{287, 133}};

    explicit FirstPersonView(ViewTables tables);
    ~FirstPersonView();
    FirstPersonView(const FirstPersonView&) = delete;
    FirstPersonView& operator=(const FirstPersonView&) = delete;

    // The standing view for a walker at a cell and facing: layers and the items in
    // sight, shown at once (not behind signals).
    void DrawStanding(Field& field, Cell at, int facing);
    // Queue the four frames of a quarter turn (right or left) or a half turn from
    // facing, and the three frames of a step forward from a cell.
    void QueueQuarterTurn(Field& field, Cell at, int facing, bool right);
    void QueueHalfTurn(Field& field, Cell at, int facing, bool right);
    void QueueStep(Field& field, Cell at, int facing);

    const Distances& Current() const { return distances; }
    const Distances& Previous() const { return previousDistances; }
    const ViewTables& Tables() const { return tables; }

    CVtrAnim* horizon = nullptr;
    CVtrAnim* nearWall = nullptr;
    CVtrAnim* rightWall = nullptr;
    CVtrAnim* leftWall = nullptr;
    CVtrAnim* ground = nullptr;

private:
    // The sprites of the three walls for a drawing phase (0..2).
    struct Walls {
        int16_t nearSprite = 2;
        int16_t rightSprite = 2;
        int16_t leftSprite = 2;
        Point rightPlace = kSideWallPlaces[0];
    };
    Walls WallsFor(int phase) const;
    void ShowWalls(const Walls& walls);
    // One queued frame: drawing phase (0..5), view index (0..27), the facing it
    // shows the walls and ground for, the facing before the quarter turn it belongs
    // to, and the side of that turn.
    struct Frame {
        int phase = 0;
        int viewIndex = 0;
        int facing = 0;
        int turnFrom = 0;
        bool right = false;
    };
    void QueueFrame(Field& field, Cell at, const Frame& frame);
    void QueueGround(const Frame& frame);
    void QueueWalls(const Frame& frame);
    void QueueItems(Field& field, Cell at, const Frame& frame);
    void NewDistances(Cell at, int facing);
    void Layer(CVtrAnim* layer, int16_t sprite);
    void LayerAt(CVtrAnim* layer, int16_t sprite, Point place);

    ViewTables tables;
    Distances distances;
    Distances previousDistances;
    int16_t parity = 0;
};
