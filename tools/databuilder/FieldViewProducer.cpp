// SPDX-License-Identifier: GPL-3.0-or-later
// The first-person view: its pictures and its 'IN#' tables, all from the one camera
// model (FieldCamera.h), so that an item placed by the tables stands where the
// pictures show its cell.

#include <array>

#include "tools/databuilder/FieldPainter.h"
#include "tools/databuilder/FieldTables.h"
#include "tools/databuilder/Horizon.h"
#include "tools/databuilder/Producers.h"

namespace databuilder {
namespace {

constexpr int kGround = 80;     // + parity + 2 x phase (phases 0..2)
constexpr int kNearWall = 86;   // + distance + 3 x phase
constexpr int kRightWall = 95;  // + distance + 3 x phase
constexpr int kLeftWall = 104;  // + distance + 3 x phase
constexpr int kHorizon = 120;   // + facing
constexpr int kTurnHorizon = 124;
constexpr int kWallDistances = 3;  // fences 3 or more cells away are not drawn
// Where the activity puts the right wall for each distance; the pictures are drawn
// for the ground layer's place and given the origin that lands them there.
constexpr std::array<int, kWallDistances> kSideWallPlaceX = {212, 250, 287};

// During a step the fence ahead is still counted from the cell being left, one cell
// further than the distance that the step frames use.
double FenceOffset(int distance, int phase) { return distance + 0.5 + (phase > 0 ? 1 : 0); }

PictureOptions GroundLayer(int originX = 0) {
    PictureOptions options;
    options.originX = originX;
    return options;
}

void AddGroundsAndWalls(ModuleData& module) {
    for (int phase = 0; phase < 3; ++phase) {
        FieldCamera camera = CameraForPhase(phase);
        for (int parity = 0; parity < 2; ++parity) {
            module.AddPicture(kGround + parity + 2 * phase, PaintLawn(camera, parity), GroundLayer());
        }
        for (int d = 0; d < kWallDistances; ++d) {
            int slot = d + 3 * phase;
            FenceLines ahead, right, left;
            ahead.ahead = FenceOffset(d, phase);
            right.right = d + 0.5;
            left.left = -(d + 0.5);
            module.AddPicture(kNearWall + slot, PaintFences(camera, ahead), GroundLayer());
            module.AddPicture(kRightWall + slot, PaintFences(camera, right),
                              GroundLayer(kSideWallPlaceX[d] - FieldCamera::kViewLeft));
            module.AddPicture(kLeftWall + slot, PaintFences(camera, left), GroundLayer());
        }
    }
}

void AddHorizons(ModuleData& module) {
    RgbaImage panorama = PaintPanorama();
    constexpr int kEighth = kPanoramaQuarter / 4;  // 22.5 degrees
    for (int d = 0; d < 4; ++d) {
        int centre = d * kPanoramaQuarter;
        module.AddPicture(kHorizon + d, PanoramaSlice(panorama, centre - FieldCamera::kViewWidth / 2, FieldCamera::kViewWidth));
        // From 22.5 degrees left of d to 112.5 degrees right of it.
        module.AddPicture(kTurnHorizon + d, PanoramaSlice(panorama, centre - kEighth, 6 * kEighth + 1));
    }
}

// Turn frames draw no walls: each turn ground is the whole picture, chosen by the
// distances to the fence ahead of the base facing and to its right.
void AddTurnGrounds(ModuleData& module) {
    for (int phase = 3; phase <= 5; ++phase) {
        FieldCamera camera = CameraForPhase(phase);
        for (int parity = 0; parity < 2; ++parity) {
            for (int ahead = 0; ahead <= kWallDistances; ++ahead) {
                for (int right = 0; right <= kWallDistances; ++right) {
                    FenceLines fences;
                    if (ahead < kWallDistances) fences.ahead = ahead + 0.5;
                    if (right < kWallDistances) fences.right = right + 0.5;
                    int sprite = parity * kTurnGroundParityStride + TurnGroundEntry(phase, ahead, right);
                    module.AddPicture(sprite, PaintTurnGround(camera, parity, fences), GroundLayer());
                }
            }
        }
    }
}

void AddTables(ModuleData& module) {
    FieldTables t = MakeFieldTables();
    module.AddItem("IN#", 210, EncodeIntTable(t.cells));
    module.AddItem("IN#", 220, EncodeIntTable(t.marbleSlots));
    module.AddItem("IN#", 230, EncodeIntTable(t.turnGrounds));
    module.AddItem("IN#", 240, EncodeIntTable(t.trail));
    module.AddItem("IN#", 250, EncodeIntTable(t.blockerSlots));
}

}  // namespace

void AddFieldView(BuildContext& /*context*/, ModuleData& module4) {
    AddGroundsAndWalls(module4);
    AddHorizons(module4);
    AddTurnGrounds(module4);
    AddTables(module4);
}

}  // namespace databuilder
