// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The route trail of guided walk: footprints on the lawn of the first-person view,
// the arrows between cells on the map, and the marker that flashes a cell. Footprints
// and arrows are painted in the exact trail colours, which a colour remap turns into
// the walked-trail colours once the walker has been there.

#include "tools/databuilder/WalkerArt.h"

namespace databuilder {

// A pair of shoe prints seen at `depth` cells, pointing away (orientation 0) or to the
// right (1), foreshortened as the lawn is; the origin is the prints' middle.
OriginPicture PaintFootprints(int orientation, double depth);

// The map's link between two cells: 5 x 30 upright (north-south), 30 x 5 lying.
RgbaImage PaintTrailArrow(bool northSouth);

// The flashing cell marker: a bright star, then a smaller dot; both centred.
OriginPicture PaintRouteMarker(bool big);

}  // namespace databuilder
