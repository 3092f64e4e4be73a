// SPDX-License-Identifier: GPL-3.0-or-later
// The activity's scene and module 0's pictures: backdrops, buttons, labels, panels,
// hot spots and the scene's size; the scanning highlight and the about pictures.

#include <array>
#include <stdexcept>
#include <string>

#include "base/ByteOrder.h"
#include "tools/databuilder/PlacedArt.h"
#include "tools/databuilder/Producers.h"
#include "tools/databuilder/SceneLayout.h"
#include "tools/databuilder/SvgRenderer.h"
#include "tools/databuilder/TitlePalette.h"

namespace databuilder {

namespace {

// Two backdrops: the free walk's is drawn straight from the scene's "backdrop-free" area over the
// whole 640×480 screen. The guided walk's starts from the already painted picture, with the
// sitting dog composited at its placed left and top. `painted` is copied first because it arrives
// as a const reference.
void AddBackdrops(ModuleData& module4, const SvgDocument& scene, const RgbaImage& painted, const PlacedPicture& dog) {
    PictureOptions options;
    options.dither = true;  // the sky's and meadow's soft gradients
    module4.AddPicture(kBackdropFree, scene.RenderArea("backdrop-free", {0, 0, 640, 480}), options);
    RgbaImage guided = painted;
    DrawOver(guided, dog.image, dog.left, dog.top);
    module4.AddPicture(kBackdropGuided, std::move(guided), options);
}

void AddPanels(ModuleData& module4, const SvgDocument& scene) {
    AddPlacedPicture(module4, scene, "overlay-compass", kOverlayCompass, kOverlayCompassAt.x, kOverlayCompassAt.y);
    AddPlacedPicture(module4, scene, "overlay-turns", kOverlayTurns, kOverlayTurnsAt.x, kOverlayTurnsAt.y);
}

// Each of the seven buttons gives four sprites. Its three looks come from ids such as "north",
// "north-lit" and "north-off", at baseSprite, +1 and +2 (north: 10, 11, 12), all at the free-walk
// place. Its label "label-north" goes at kFirstLabel + index (turn-left, index 5: 118).
void AddDirectionButtons(ModuleData& module4, const SvgDocument& buttons) {
    static constexpr std::array<const char*, 3> kLooks = {"", "-lit", "-off"};
    for (const DirectionButtonPlace& b : kDirectionButtons) {
        for (int look = 0; look < 3; ++look) {
            std::string id = std::string(b.name) + kLooks[look];
            AddPlacedPicture(module4, buttons, id, b.baseSprite + look, b.x, b.y, false);
        }
        AddPlacedPicture(module4, buttons, "label-" + std::string(b.name), kFirstLabel + b.index, b.labelX, b.labelY,
                         false);
    }
}

// Each panel button gets its plain look and its lit look at the next sprite number, both at the
// same place, e.g. exit at 989 and 990.
void AddPanelButtons(ModuleData& module4, const SvgDocument& buttons) {
    AddPlacedPicture(module4, buttons, "set-a", kSetAButton, kSetAAt.x, kSetAAt.y);
    AddPlacedPicture(module4, buttons, "set-a-lit", kSetAButton + 1, kSetAAt.x, kSetAAt.y);
    AddPlacedPicture(module4, buttons, "set-b", kSetBButton, kSetBAt.x, kSetBAt.y);
    AddPlacedPicture(module4, buttons, "set-b-lit", kSetBButton + 1, kSetBAt.x, kSetBAt.y);
    AddPlacedPicture(module4, buttons, "exit", kExitButton, kExitAt.x, kExitAt.y);
    AddPlacedPicture(module4, buttons, "exit-lit", kExitButton + 1, kExitAt.x, kExitAt.y);
}

// "SPT": the rectangle, then (for a shaped spot) one bit a pixel, rows padded to an
// even number of bytes, the leftmost pixel in the highest bit.
std::vector<uint8_t> SpotRecord(const HotSpotPlace& spot, const SvgDocument& scene) {
    // The four bounds go out as signed 16-bit little-endian values; an unshaped spot's record ends
    // here.
    std::vector<uint8_t> out;
    le::AppendS16(out, static_cast<int16_t>(spot.left));
    le::AppendS16(out, static_cast<int16_t>(spot.top));
    le::AppendS16(out, static_cast<int16_t>(spot.right));
    le::AppendS16(out, static_cast<int16_t>(spot.bottom));
    if (!spot.shaped) return out;
    const int width = spot.right - spot.left + 1;
    const int height = spot.bottom - spot.top + 1;
    // Bytes per mask row: whole bytes for the width, then rounded up to even. Spot 3 spans 5..48,
    // so a width of 44 needs 6 bytes and (6 + 1) & ~1 stays 6; a width of 17 needs 3 and becomes
    // 4.
    const int rowBytes = ((width + 7) / 8 + 1) & ~1;
    RgbaImage drawn = scene.RenderArea(spot.element, {double(spot.left), double(spot.top), double(width), double(height)});
    std::vector<uint8_t> mask(static_cast<size_t>(rowBytes) * height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A pixel is set in the mask only where the element drawn alone is at least
            // kOpaqueAlpha opaque, e.g. x = 10 sets bit 0x20 of the row's second byte.
            if (drawn.pixels[static_cast<size_t>(y) * drawn.width + x].a < kOpaqueAlpha) continue;
            mask[static_cast<size_t>(y) * rowBytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    }
    out.insert(out.end(), mask.begin(), mask.end());
    return out;
}

// Each spot becomes its own "SPT" item numbered by the spot. "SP#" 0 then lists them: a count,
// then one module-qualified number per spot, module × 1000 + number, so spot 2 in a module
// numbered 4 gives 4002.
void AddHotSpots(ModuleData& module4, const SvgDocument& scene) {
    std::vector<uint8_t> list;
    le::AppendU16(list, static_cast<uint16_t>(kHotSpots.size()));
    for (const HotSpotPlace& spot : kHotSpots) {
        module4.AddItem("SPT", spot.number, SpotRecord(spot, scene));
        le::AppendU16(list, static_cast<uint16_t>(module4.Module() * 1000 + spot.number));
    }
    module4.AddItem("SP#", 0, std::move(list));
}

void AddModule0(ModuleData& module0, ModuleData& module4, const SvgDocument& title) {
    // The scanning highlight is drawn centred on its target: its origin is its middle.
    RgbaImage highlight = title.RenderElement("highlight");
    PictureOptions centred;
    centred.originX = highlight.width / 2;
    centred.originY = highlight.height / 2;
    centred.compress = false;
    // The same centre origin is also recorded in module 4 under the highlight's sprite number; a
    // 41×41 highlight gets origin 20, 20 by integer halving.
    module4.AddOrigin(kHighlightSprite, centred.originX, centred.originY);
    module0.AddPicture(kHighlightSprite, std::move(highlight), centred);
    // Both about pictures come from a 400×260 area at the title document's top-left corner.
    module0.AddPicture(kAboutPictureOther, title.RenderArea("about-100", {0, 0, 400, 260}));
    module0.AddPicture(kAboutPicture, title.RenderArea("about-101", {0, 0, 400, 260}));
}

}  // namespace

void AddSceneArt(BuildContext& context, ModuleData& module0, ModuleData& module4) {
    // All four art sources are opened before anything is added; each constructor throws when its
    // file cannot be read.
    SvgDocument scene(context.ContentPath("art/scene.svg"));
    SvgDocument buttons(context.ContentPath("art/buttons.svg"));
    SvgDocument characters(context.ContentPath("art/characters.svg"));
    SvgDocument title(context.ContentPath("art/title.svg"));

    // "PNT" 1 holds the scene's size: width 640 then height 480, as signed 16-bit little-endian
    // values.
    std::vector<uint8_t> size;
    le::AppendS16(size, 640);
    le::AppendS16(size, 480);
    module4.AddItem("PNT", 1, std::move(size));

    AddBackdrops(module4, scene, scene.RenderArea("backdrop-guided", {0, 0, 640, 480}),
                 RenderPlaced(characters, "dog-sitting"));
    AddPanels(module4, scene);
    AddDirectionButtons(module4, buttons);
    AddPanelButtons(module4, buttons);
    AddHotSpots(module4, scene);
    AddModule0(module0, module4, title);
}

}  // namespace databuilder
