// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/HelpPictures.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <stdexcept>

#include "tools/databuilder/PlacedArt.h"
#include "tools/databuilder/SceneLayout.h"
#include "tools/databuilder/SvgRenderer.h"

namespace databuilder {

namespace {

// The area of each backdrop that is rendered; both walk pictures come out 640 x 480.
constexpr SvgBox kScreen{0, 0, 640, 480};
constexpr int kGap = 24;       // between the pictures of a row
constexpr double kRowScale = 2;  // buttons are shown twice their size on the screen

// In guided walk the compass arrows stand left of their free-walk places.
constexpr int kGuidedCompassShift = 345 - 438;

// RenderPlaced gives the element its own left/top in the art's layout, so a picture built from
// these calls matches the scene. dx shifts it sideways only. Each call draws over everything
// before it, so call order decides what covers what.
void Place(RgbaImage& canvas, const SvgDocument& art, std::string_view id, int dx = 0) {
    PlacedPicture p = RenderPlaced(art, id);
    DrawOver(canvas, p.image, p.left + dx, p.top);
}

RgbaImage FreeWalk(const SvgDocument& scene, const SvgDocument& buttons, const SvgDocument& characters) {
    // The backdrop is rendered first and the character last, so the character stands over the
    // buttons.
    RgbaImage screen = scene.RenderArea("backdrop-free", kScreen);
    for (const DirectionButtonPlace& b : kDirectionButtons) Place(screen, buttons, b.name);
    Place(screen, buttons, "exit");
    Place(screen, characters, "a-free");
    return screen;
}

RgbaImage GuidedWalk(const SvgDocument& scene, const SvgDocument& buttons, const SvgDocument& characters) {
    RgbaImage screen = scene.RenderArea("backdrop-guided", kScreen);
    Place(screen, characters, "dog-sitting");
    Place(screen, scene, "overlay-compass");
    // Only buttons with index 0..3 are drawn here. Each is moved 93 pixels left of its free-walk
    // place, since 345 - 438 = -93.
    for (const DirectionButtonPlace& b : kDirectionButtons) {
        if (b.index <= 3) Place(screen, buttons, b.name, kGuidedCompassShift);
    }
    // "set-a-lit" shows set A in its selected look, next to a plain set B.
    for (const char* id : {"set-a-lit", "set-b", "exit"}) Place(screen, buttons, id);
    Place(screen, characters, "a-guided");
    Place(screen, characters, "b-rest");
    return screen;
}

// The elements side by side on a transparent strip, centred on one line.
RgbaImage Row(const SvgDocument& art, std::initializer_list<std::string_view> ids) {
    // The width is the sum of the pieces plus one kGap between each neighbouring pair. For
    // example, pieces 40, 50 and 40 wide give 40 + 24 + 50 + 24 + 40 = 178. The height is that of
    // the tallest piece.
    std::vector<RgbaImage> pieces;
    int width = 0, height = 0;
    for (std::string_view id : ids) {
        pieces.push_back(art.RenderElement(id, kRowScale));
        width += pieces.back().width + (pieces.size() > 1 ? kGap : 0);
        height = std::max(height, pieces.back().height);
    }
    RgbaImage row{width, height, std::vector<Rgba>(static_cast<size_t>(width) * height)};
    int x = 0;
    for (const RgbaImage& piece : pieces) {
        // Each piece is centred vertically with integer halving. A piece 11 pixels shorter than
        // the row starts 5 pixels down.
        DrawOver(row, piece, x, (height - piece.height) / 2);
        x += piece.width + kGap;
    }
    return row;
}

}  // namespace

// artDir is used as a plain prefix, so it must end with a path separator. Any missing file or
// element throws before any picture is returned.
std::vector<HelpPicture> MakeHelpPictures(const std::string& artDir) {
    SvgDocument scene(artDir + "scene.svg");
    SvgDocument buttons(artDir + "buttons.svg");
    SvgDocument characters(artDir + "characters.svg");
    std::vector<HelpPicture> pictures;
    pictures.push_back({"Zozoziv4-free.png", FreeWalk(scene, buttons, characters)});
    pictures.push_back({"Zozoziv4-guided.png", GuidedWalk(scene, buttons, characters)});
    pictures.push_back({"Zozoziv4-arrows.png", Row(buttons, {"north", "east", "south", "west"})});
    pictures.push_back({"Zozoziv4-turns.png", Row(buttons, {"turn-left", "forward", "turn-right"})});
    pictures.push_back({"Zozoziv4-badges.png", Row(scene, {"spot-1", "spot-2", "spot-3"})});
    pictures.push_back({"Zozoziv4-sets.png", Row(buttons, {"set-a", "set-b"})});
    pictures.push_back({"Zozoziv4-exit.png", Row(buttons, {"exit"})});
    return pictures;
}

// cairo's ARGB32 surface holds premultiplied colour in native-endian 32-bit words, so each
// straight-alpha channel is scaled by alpha with rounding. For example, v = 200 and a = 128 gives
// (25600 + 127) / 255 = 100.
void WritePngFile(const std::string& path, const RgbaImage& image) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    // Flushed before the raw pixel data is written, and marked dirty afterwards. This keeps
    // cairo's view of the surface in step with the direct writes.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const Rgba& c = image.pixels[static_cast<size_t>(y) * image.width + x];
            auto premultiply = [&](uint8_t v) { return static_cast<uint32_t>((v * c.a + 127) / 255); };
            row[x] = (uint32_t{c.a} << 24) | (premultiply(c.r) << 16) | (premultiply(c.g) << 8) | premultiply(c.b);
        }
    }
    cairo_surface_mark_dirty(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    // The surface is destroyed before the status check, so it is released whether or not the write
    // failed.
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + path);
}

}  // namespace databuilder
