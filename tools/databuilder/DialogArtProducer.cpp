// SPDX-License-Identifier: GPL-3.0-or-later
// Module 0's pictures of the adult options dialogs (content/art/dialog.svg): the
// icons 201 (single switch), 202 (printer), 204 (door: exit), 205 (loudspeaker:
// volume), 32 x 32 each, and the slider's thumb bitmap 200, three 9 x 16 images
// side by side (normal, pressed, disabled). They are drawn opaque in the static
// colours (PictureOptions::dialogArt), as dialogs show them over any scene palette.

#include "tools/databuilder/Producers.h"
#include "tools/databuilder/SvgRenderer.h"

namespace databuilder {

namespace {

constexpr int kIconSize = 32;
constexpr int kThumbBitmap = 200;
constexpr int kThumbImages = 3;
constexpr int kThumbWidth = 9;
constexpr int kThumbHeight = 16;

struct IconPlace {
    int number;
    double x;  // its square in dialog.svg
};
constexpr IconPlace kIcons[] = {{205, 0}, {202, 40}, {204, 80}, {201, 120}};
constexpr double kThumbX = 160;

}  // namespace

void AddDialogArt(BuildContext& context, ModuleData& module0) {
    SvgDocument art(context.ContentPath("art/dialog.svg"));
    PictureOptions dialogArt;
    dialogArt.compress = false;
    dialogArt.keepFixedColours = false;
    dialogArt.dialogArt = true;
    for (const IconPlace& icon : kIcons) {
        const std::string id = "icon-" + std::to_string(icon.number);
        module0.AddPicture(icon.number, art.RenderArea(id, {icon.x, 0, kIconSize, kIconSize}), dialogArt);
    }
    module0.AddPicture(kThumbBitmap,
                       art.RenderArea("thumb-200", {kThumbX, 0, kThumbImages * kThumbWidth, kThumbHeight}), dialogArt);
}

}  // namespace databuilder
