// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog/DialogUnits.h"

BaseUnits BaseUnitsOf(platform::IFont& font) {
    constexpr const char* kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const int total = font.TextWidth(kLetters);
    return {(total / 26 + 1) / 2, font.Metrics().height};
}

int UnitsToPixelsX(int x, BaseUnits units) { return x * units.width / 4; }
int UnitsToPixelsY(int y, BaseUnits units) { return y * units.height / 8; }

Rect ToPixels(const DialogUnitRect& r, BaseUnits units) {
    const int left = UnitsToPixelsX(r.x, units);
    const int top = UnitsToPixelsY(r.y, units);
    return {left, top, left + UnitsToPixelsX(r.width, units), top + UnitsToPixelsY(r.height, units)};
}

int CellHeightOfPoints(int points) {
    // The em is points * 96 / 72 pixels, rounded; the cell adds the face's
    // ascent and descent beyond it, about a fifth.
    const int em = (points * 96 + 36) / 72;
    return (em * 6 + 2) / 5;
}
