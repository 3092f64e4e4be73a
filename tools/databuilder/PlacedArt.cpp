// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/PlacedArt.h"

#include "tools/databuilder/TitlePalette.h"

namespace databuilder {

PlacedPicture RenderPlaced(const SvgDocument& document, std::string_view id) {
    // Renders the element over the document's full area, so its pixels land where they stand on
    // the screen.
    RgbaImage canvas = document.RenderArea(id, SvgBox{0, 0, document.Width(), document.Height()});
    // Pixels too faint to be drawn (kOpaqueAlpha) do not widen the sprite.
    TrimmedImage trimmed = TrimTransparent(canvas, kOpaqueAlpha);
    // left and top record where the cropped image's corner was on the full canvas.
    return PlacedPicture{std::move(trimmed.image), trimmed.left, trimmed.top};
}

void AddPlacedPicture(ModuleData& module, const SvgDocument& document, std::string_view id, int number, int x, int y,
                      bool compress) {
    PlacedPicture placed = RenderPlaced(document, id);
    PictureOptions options;
    // The origin is the animation position minus the crop corner. For example, with (x, y) = (300,
    // 200) and the crop at (280, 150), the origin is (20, 50). An origin that comes out as exactly
    // (0, 0) gets no "HT#" entry.
    options.originX = x - placed.left;
    options.originY = y - placed.top;
    options.compress = compress;
    module.AddPicture(number, std::move(placed.image), options);
}

void DrawOver(RgbaImage& under, const RgbaImage& over, int left, int top) {
    for (int y = 0; y < over.height; ++y) {
        int uy = top + y;
        // Rows and columns of `over` that fall outside `under` are skipped, so drawing partly off
        // the edge is allowed.
        if (uy < 0 || uy >= under.height) continue;
        for (int x = 0; x < over.width; ++x) {
            int ux = left + x;
            if (ux < 0 || ux >= under.width) continue;
            const Rgba& o = over.pixels[static_cast<size_t>(y) * over.width + x];
            Rgba& u = under.pixels[static_cast<size_t>(uy) * under.width + ux];
            const int a = o.a;
            // Straight-alpha "over" blending: the under pixel keeps its alpha times (255 - a) /
            // 255. An opaque over pixel (a = 255) gives ua = 0 and replaces the under pixel
            // outright. A fully transparent one (a = 0) leaves it unchanged.
            const int ua = u.a * (255 - a) / 255;
            const int outA = a + ua;
            // Both pixels are transparent, and continuing would divide by zero.
            if (outA == 0) continue;
            // A weighted average of the two colours by their effective alphas; adding outA / 2
            // rounds to the nearest value.
            auto mix = [&](int oc, int uc) { return static_cast<uint8_t>((oc * a + uc * ua + outA / 2) / outA); };
            u = Rgba{mix(o.r, u.r), mix(o.g, u.g), mix(o.b, u.b), static_cast<uint8_t>(outA)};
        }
    }
}

}  // namespace databuilder
