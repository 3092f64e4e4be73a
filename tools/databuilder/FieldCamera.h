// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The walker's eye: one small perspective camera that both draws the field's view
// pictures and places items in the view tables, so that the two always agree.
//
// Ground coordinates are in cells, measured from the centre of the walker's cell
// (the cell it stands on, or leaves during a step) in the frame of a base facing:
// `forward` along that facing, `right` to its right, `up` above the lawn.
//
// The numbers of the model:
// - the view area is 329 x 246 pixels on the scene at (19, 50); the horizon line is
//   83 pixels down (scene y 133, where the ground layer starts);
// - 90 degrees wide, so the focal length is half the width, 164.5 pixels;
// - the eye is 0.45 cells above the lawn, half a cell behind the centre of its cell
//   (just behind the walker's head, so the walker's own cell is in view at the bottom
//   and the walker figure stands in it); turning swings the eye round the cell centre;
// - items are drawn out to 5 cells from the eye, which keeps every view's list of
//   cells within 24 entries.
// Screen points are relative to the view area's top-left corner.

#include <optional>
#include <vector>

namespace databuilder {

struct ViewPoint {
    double x = 0;
    double y = 0;
};

// A place on the lawn, in cells, in the base facing's frame.
struct GroundPoint {
    double forward = 0;
    double right = 0;
    double up = 0;
};

struct CameraPoint {
    double lateral = 0;  // to the right of the line of sight
    double depth = 0;    // along the line of sight
    double up = 0;       // above the eye
};

class FieldCamera {
public:
    static constexpr int kViewLeft = 19;
    static constexpr int kViewTop = 50;
    static constexpr int kViewWidth = 329;
    static constexpr int kViewHeight = 246;
    static constexpr double kHorizonY = 83;
    static constexpr double kCentreX = kViewWidth / 2.0;
    static constexpr double kFocal = kViewWidth / 2.0;
    static constexpr double kEyeHeight = 0.45;
    static constexpr double kSetback = 0.5;
    static constexpr double kItemRange = 5.0;
    static constexpr double kNearPlane = 0.05;

    // Turned `yawDegrees` to the right of the base facing, moved `advance` cells along
    // it (a step in progress).
    FieldCamera(double yawDegrees, double advance);

    CameraPoint ToCamera(GroundPoint p) const;
    // The screen place of a point in front of the eye; none behind the near plane.
    std::optional<ViewPoint> Project(GroundPoint p) const;
    static ViewPoint ProjectCamera(CameraPoint c);

    // Whether the item standing in the cell (forward, right) is drawn: its centre lies
    // in front of the eye, within range, and projects into the view area.
    bool SeesCell(int forward, int right) const;
    // The cells drawn, farthest first; ties nearer the middle first.
    struct Cell {
        int forward = 0;
        int right = 0;
    };
    std::vector<Cell> CellsInView() const;

    // Distance along the line of sight to a cell's centre.
    double DepthOf(int forward, int right) const;

private:
    double sin_ = 0;
    double cos_ = 1;
    double eyeForward_ = 0;
    double eyeRight_ = 0;
};

// The picture size an item takes at a depth: size steps 2 (farthest) to 13 (nearest).
// Step s is drawn for the depth DepthOfSizeStep(s); steps fall as the depth grows.
int SizeStepForDepth(double depth);
double DepthOfSizeStep(int step);

}  // namespace databuilder
