// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The horizon all round the field, as one cylindrical panorama: 328 pixels for each
// quarter turn and as tall as the sky above the horizon line of the view. North is
// at x = 0, so the slice for facing d is centred on x = 328 d. A landmark stands in
// each direction so that a child can tell them apart: north a windmill, east a red
// barn, south a pond with reeds, west a big round tree.

#include "tools/databuilder/FieldCamera.h"
#include "tools/databuilder/ModuleData.h"

namespace databuilder {

inline constexpr int kPanoramaQuarter = 328;
inline constexpr int kPanoramaWidth = 4 * kPanoramaQuarter;
inline constexpr int kPanoramaHeight = static_cast<int>(FieldCamera::kHorizonY);

RgbaImage PaintPanorama();

// `width` columns of the panorama starting at column `from`, wrapping round.
RgbaImage PanoramaSlice(const RgbaImage& panorama, int from, int width);

}  // namespace databuilder
