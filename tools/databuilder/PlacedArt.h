// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures drawn where they stand on the screen. The scene's families (scene,
// buttons, characters) are SVG canvases of the screen's size in which every picture
// is drawn at the place the activity shows it; a sprite is the picture cropped to
// what is drawn, and its origin is the animation's position less the crop's corner,
// so that the animation at that position shows the picture exactly where it was
// drawn.

#include <string_view>

#include "tools/databuilder/ModuleData.h"
#include "tools/databuilder/SvgRenderer.h"

namespace databuilder {

struct PlacedPicture {
    RgbaImage image;
    int left = 0;  // where the image's top-left pixel stands on the canvas
    int top = 0;
};

// The element drawn alone on the whole canvas, cropped to its drawn pixels.
PlacedPicture RenderPlaced(const SvgDocument& document, std::string_view id);

// Adds the element as sprite `number` whose animation stands at (x, y).
void AddPlacedPicture(ModuleData& module, const SvgDocument& document, std::string_view id, int number, int x, int y,
                      bool compress = true);

// Draws `over` onto `under` with its top-left pixel at (left, top), blending by
// `over`'s alpha (straight colours).
void DrawOver(RgbaImage& under, const RgbaImage& over, int left, int top);

}  // namespace databuilder
