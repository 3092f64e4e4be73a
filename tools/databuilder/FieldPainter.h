// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws the first-person view's pictures from the camera model: the lawn, the picket
// fence round the field, the meadow outside it and the horizon panorama.
//
// Ground-layer pictures are the view's width and run from the horizon line to the
// view's bottom (329 x 163); they are placed at the ground layer's place (19, 133).
// Places on the lawn are in cells from the centre of the walker's cell (the cell it
// leaves during a step), in the base facing's frame (see FieldCamera.h).

#include <optional>

#include "tools/databuilder/FieldCamera.h"
#include "tools/databuilder/ModuleData.h"

namespace databuilder {

inline constexpr int kGroundLayerHeight = FieldCamera::kViewHeight - static_cast<int>(FieldCamera::kHorizonY);
// The fence lines in view: each an edge of the field, as the line forward = value
// (ahead) or right = value (to the right; negative to the left), where present.
struct FenceLines {
    std::optional<double> ahead;
    std::optional<double> right;
    std::optional<double> left;  // a negative right value
};

// The mown lawn alone, without edges. Parity 0: the mowing stripes run along the base
// facing (facing north or south), 1 across it.
RgbaImage PaintLawn(const FieldCamera& camera, int parity);

// Fences with the meadow beyond them, transparent elsewhere: the walls of the
// standing and stepping views.
RgbaImage PaintFences(const FieldCamera& camera, const FenceLines& fences);

// A whole turn picture: lawn, meadow and fences together.
RgbaImage PaintTurnGround(const FieldCamera& camera, int parity, const FenceLines& fences);

}  // namespace databuilder
