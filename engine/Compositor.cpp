// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's screen compositor: dirty rectangles are rebuilt in workSurface from
// the backdrop and the scene's layers, then presented to the view, plainly or
// through a transition. Also the scene palette switch, the backdrop and the
// static pictures' drawing and clicks.

#include "engine/CaptionBand.h"
#include "engine/ModuleHandlers.h"
#include "engine/VtrEngine.h"
#include "graphics/DibG.h"
#include "graphics/DirtyList.h"
#include "graphics/PaletteEffects.h"
#include "graphics/PaletteItem.h"
#include "graphics/Transition.h"
#include "platform/Platform.h"
#include "sprites/core/AnimList.h"
#include "sprites/scan/SwitchScan.h"
#include "text/Text.h"

void CVtrEngine::Invalidate(const Rect* r) {
    if (!display.dirtyList) return;
    display.dirtyList->Add(r ? *r : ScreenRect());
}

void CVtrEngine::Flush(int16_t transition) {
    if (display.screenLocked || !display.dirtyList) return;
    display.dirtyList->ClipAll(ScreenRect());
    if (display.dirtyList->Empty()) return;
    Compose(display.dirtyList.get(), transition);
    display.dirtyList->RemoveAll();
}

namespace {

// Composing a rectangle costs about as much for each of its rows as for this many
// pixels more: the copies from the backdrop and to the view go row by row, and a
// row of a small rectangle is rarely in the cache (graphics_bench's compose cases:
// about 12 ns a row and 0.06 ns a pixel).
constexpr int64_t kRowCostInPixels = 180;

// Whether composing the dirty rectangles one by one would cost more than composing
// the whole screen at once, as it does for a hundred small moving pictures or for
// tall narrow rectangles. The screen looks the same either way.
bool WholeScreenIsCheaper(const DirtyList& dirty, const Rect& screen) {
    if (dirty.Size() < 2) return false;
    int64_t cost = 0;
    for (const Rect& r : dirty.Rects()) cost += int64_t{r.Height()} * (r.Width() + kRowCostInPixels);
    return cost > int64_t{screen.Height()} * (screen.Width() + kRowCostInPixels);
}

void DrawCornerButton(const CornerButton& button, CDibG& surface, const DirtyList& dirty) {
    if (!button.active) return;
    SpritePicture* image = button.state == 0 && button.image0 ? button.image0 : button.image1;
    if (!image) return;
    const int w = image->Width();
    const int h = image->Height();
    Rect area{button.x - w, button.y - h, button.x + w, button.y + h};
    if (!dirty.Intersects(area)) return;
    surface.DrawSpriteClipped(image->Bits(), {button.x, button.y}, dirty.ClipUnion(area), true);
}

}  // namespace

void CVtrEngine::Compose(const DirtyList* rects, int16_t transition) {
    if (display.screenLocked) return;
    display.screenLocked = true;
    if (!running) {
        EngineStart();
        display.screenLocked = false;
        return;
    }
    if (!display.dirtyList || !display.workSurface->IsValid() || !display.backdropSurface->IsValid()) {
        display.screenLocked = false;
        return;
    }
    if (!rects) {
        display.dirtyList->RemoveAll();
        display.dirtyList->Add(ScreenRect());
    } else if (rects != display.dirtyList.get()) {
        display.dirtyList->RemoveAll();
        const auto& given = rects->Rects();
        for (auto it = given.rbegin(); it != given.rend(); ++it) display.dirtyList->Add(*it);
    }
    if (display.wantedPaletteNumber != display.paletteNumber) SetScenePalette(display.wantedPaletteNumber, false);
    if (display.dirtyList->Empty() || inAdultOptions) {
        display.screenLocked = false;
        return;
    }
    if (WholeScreenIsCheaper(*display.dirtyList, ScreenRect())) {
        display.dirtyList->RemoveAll();
        display.dirtyList->Add(ScreenRect());
    }

    // The layers, each limited to the dirty rectangles.
    for (const Rect& r : display.dirtyList->Rects()) {
        display.workSurface->CopyRect(*display.backdropSurface, {r.left, r.top}, {r.left, r.top}, {r.Width(), r.Height()});
    }
    if (module.anims) module.anims->DrawAll(*display.workSurface, *display.dirtyList);
    for (const auto& text : module.texts) {
        if (display.dirtyList->Intersects(text->Bounds())) text->Draw(*display.workSurface);
    }
    captions->Draw(*display.workSurface, *display.dirtyList);
    for (const CornerButton* button : {&input.backButton, &input.extraButton, &input.printButton}) {
        DrawCornerButton(*button, *display.workSurface, *display.dirtyList);
    }
    // The switch-scanning highlight last, over everything.
    if (input.scanner) input.scanner->DrawHighlight(*display.workSurface, *display.dirtyList);
    // The ring of a held chord for the adult options over even that.
    if (input.optionsHold.Active())
        input.optionsHold.Draw(*display.workSurface, *display.dirtyList, platform_.clock->Milliseconds());

    platform::IDisplay* view = platform_.display.get();
    if (view) {
        if (display.palette) display.palette->GetPalette().Realize(*view);
        // Every code but 5 also presents the dirty rectangles plainly; unknown codes
        // thereby fall back to plain presentation.
        if (transition != 0) Transition(*display.workSurface, transition);
        if (transition != kTransitionHold) {
            for (const Rect& r : display.dirtyList->Rects()) display.workSurface->StretchToDevice(*view, r, r);
        }
        view->Flush();
    }
    display.dirtyList->RemoveAll();
    display.screenLocked = false;
}

int CVtrEngine::Transition(const CDibG& surface, int16_t code) {
    platform::IDisplay* view = platform_.display.get();
    if (!view) return 0;
    return RunTransition(*view, *platform_.clock, surface, code);
}

bool CVtrEngine::SetScenePalette(int number, bool recreate) {
    std::unique_ptr<PaletteItem> item;
    try {
        item = std::make_unique<PaletteItem>(number, &spriteHost, GetPaletteGamma(number));
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!item->Load()) return false;
    display.paletteNumber = number;
    display.palette = std::move(item);
    const CDibG::ClassState& drawing = CDibG::State();
    if (!drawing.paletteDevice) Invalidate(nullptr);
    if (recreate) {
        display.workSurface->Destroy();
        display.backdropSurface->Destroy();
        display.workSurface->Create(display.screenWidth, display.screenHeight, &display.palette->GetPalette());
        display.backdropSurface->Create(display.screenWidth, display.screenHeight, &display.palette->GetPalette());
    }
    return true;
}

void CVtrEngine::ShowBackdrop(int number) {
    display.sceneBase = number;
    display.backdrop.SetPicture(number);
    display.backdrop.SetOpaque(0);
    display.backdrop.DrawInto(*display.backdropSurface, ScreenRect());
    Invalidate(nullptr);
}

void CVtrEngine::DrawStatics(CDibG& surface, bool /*privateBackground*/) {
    // No static of this title asks for a private background copy.
    if (!display.statics) return;
    for (int slot = display.statics->Last(); slot >= 0; slot = display.statics->Previous(slot)) {
        CVtrStatic* picture = display.statics->At(slot);
        if (!picture->sprite) continue;
        Rect frame = picture->Frame();
        picture->DrawInto(surface, frame);
        Invalidate(&frame);
    }
}

namespace {

// Offers a click at point to one static: its pixel test and the module's handler.
bool Offer(const ModuleHandlers* handlers, CVtrStatic& picture, Point point) {
    if (!picture.HitPixel(point) || !handlers || !handlers->StaticClicked) return false;
    return handlers->StaticClicked(&picture, picture.Number() % 1000) != 0;
}

// The first point of the square rings around point (distance 1 to 8, row by row)
// that lies in the static's frame, if any.
bool NearPoint(const CVtrStatic& picture, Point point, Point& found) {
    for (int r = 1; r <= 8; ++r) {
        for (int dy = -r; dy <= r; ++dy) {
            const bool edgeRow = dy == -r || dy == r;
            for (int dx = -r; dx <= r; dx += edgeRow ? 1 : 2 * r) {
                Point p{point.x + dx, point.y + dy};
                if (picture.HitFrame(p)) {
                    found = p;
                    return true;
                }
            }
        }
    }
    return false;
}

}  // namespace

bool CVtrEngine::ClickStatics(Point point, bool near) {
    if (!display.statics) return false;
    for (int slot = display.statics->First(); slot >= 0; slot = display.statics->Next(slot)) {
        CVtrStatic& picture = *display.statics->At(slot);
        if (Offer(module.handlers, picture, point)) return true;
        Point ring;
        if (near && NearPoint(picture, point, ring) && Offer(module.handlers, picture, ring)) return true;
    }
    return false;
}
