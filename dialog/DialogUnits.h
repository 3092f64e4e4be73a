// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dialog units to pixels, as classic dialogs convert them: the base units are the
// font's average character width (the width of the 52 letters A..Z a..z over 52,
// rounded) and its cell height; a dialog unit across is a quarter of the width, one
// down an eighth of the height.

#include "base/Types.h"
#include "dialog/DialogTemplate.h"
#include "platform/fonts/Fonts.h"

struct BaseUnits {
    int width = 0;   // average character width, pixels
    int height = 0;  // cell height, pixels
};

BaseUnits BaseUnitsOf(platform::IFont& font);
// x * width / 4 and y * height / 8, truncated.
Rect ToPixels(const DialogUnitRect& rect, BaseUnits units);
int UnitsToPixelsX(int x, BaseUnits units);
int UnitsToPixelsY(int y, BaseUnits units);
// The cell height of a face of that many points on the title's 96-dot-per-inch
// display (8 points: 13 pixels, as the classic 8-point dialog font).
int CellHeightOfPoints(int points);
