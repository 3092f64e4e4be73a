// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The things that lie on the field, drawn with cairo at any size: marbles, the four
// goal objects (a teddy bear, a kite, a drum and a duck) and the rock that blocks a
// cell. Each is drawn in a 100 x 100 design box standing on its bottom centre
// (50, 100); RenderItem scales it to a picture whose origin is that foot point, so the
// view tables can stand it on its cell's centre.

#include "tools/databuilder/Canvas.h"
#include "tools/databuilder/ModuleData.h"

namespace databuilder {

enum class ItemKind { kMarble, kTeddy, kKite, kDrum, kDuck, kRock };

// The pattern a marble of each colour wears when patterns are on, so that a child
// who cannot tell two colours apart tells the marbles apart by their patterns: the
// pattern belongs to the colour everywhere the title shows a marble.
enum class MarblePattern { kNone, kStripes, kDots, kStar, kRing, kChecks, kCross, kSlants, kTriangle, kHalf };
MarblePattern PatternOfColour(int colour);

// A marble drawn plain (kPlain) or wearing the pattern of a marble colour (0..8).
inline constexpr int kPlain = -1;

struct ItemPicture {
    RgbaImage image;
    int originX = 0;
    int originY = 0;
};

// The item `pixelHeight` pixels tall (its design box), standing on its foot point.
ItemPicture RenderItem(ItemKind kind, double pixelHeight, int patternColour = kPlain);

// The item as a map icon `size` pixels square, centred.
RgbaImage RenderIcon(ItemKind kind, int size, int patternColour = kPlain);

// How tall each item is on the field, in cells (its design box).
double ItemHeightInCells(ItemKind kind);

// Draws the item into the design box of the canvas's current transformation, which
// scales design units by `scale` pixels.
void DrawItem(const Canvas& canvas, ItemKind kind, double scale, int patternColour = kPlain);

}  // namespace databuilder
