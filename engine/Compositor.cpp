// The engine's screen compositor: dirty rectangles are rebuilt in workSurface from
// the backdrop and the scene's layers, then presented to the view, plainly or
// through a transition. Also the scene palette switch, the backdrop and the
// static pictures' drawing and clicks.

#include "engine/VtrEngine.h"
#include "graphics/DirtyList.h"
#include "graphics/PaletteEffects.h"
#include "graphics/PaletteItem.h"
#include "graphics/Transition.h"
#include "sprites/core/AnimList.h"
#include "sprites/scan/SwitchScan.h"

void CVtrEngine::Invalidate(const Rect* r) {
    if (!dirtyList) return;
    dirtyList->Add(r ? *r : ScreenRect());
}

void CVtrEngine::Flush(int16_t transition) {
    if (screenLocked != 0 || !dirtyList) return;
    dirtyList->ClipAll(ScreenRect());
    if (dirtyList->Empty()) return;
    Compose(dirtyList.get(), transition);
    dirtyList->RemoveAll();
}

namespace {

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
    if (screenLocked) return;
    screenLocked = 1;
    if (!running) {
        EngineStart();
        screenLocked = 0;
        return;
    }
    if (!dirtyList || !workSurface.IsValid() || !backdropSurface.IsValid()) {
        screenLocked = 0;
        return;
    }
    if (!rects) {
        dirtyList->RemoveAll();
        dirtyList->Add(ScreenRect());
    } else if (rects != dirtyList.get()) {
        dirtyList->RemoveAll();
        const auto& given = rects->Rects();
        for (auto it = given.rbegin(); it != given.rend(); ++it) dirtyList->Add(*it);
    }
    if (wantedPaletteNumber != paletteNumber) SetScenePalette(wantedPaletteNumber, false);
    if (dirtyList->Empty() || inAdultOptions) {
        screenLocked = 0;
        return;
    }

    // The layers, each limited to the dirty rectangles.
    for (const Rect& r : dirtyList->Rects()) {
        workSurface.CopyRect(backdropSurface, {r.left, r.top}, {r.left, r.top}, {r.Width(), r.Height()});
    }
    if (anims) anims->DrawAll(workSurface, *dirtyList);
    for (const auto& text : texts) {
        if (dirtyList->Intersects(text->Bounds())) text->Draw(workSurface);
    }
    for (const CornerButton* button : {&backButton, &extraButton, &printButton}) {
        DrawCornerButton(*button, workSurface, *dirtyList);
    }
    // The switch-scanning highlight last, over everything.
    if (scanner) scanner->DrawHighlight(workSurface, *dirtyList);

    platform::IDisplay* view = platform_.display.get();
    if (view) {
        if (palette) palette->GetPalette().Realize(*view);
        // Every code but 5 also presents the dirty rectangles plainly; unknown codes
        // thereby fall back to plain presentation.
        if (transition != 0) Transition(workSurface, transition);
        if (transition != kTransitionHold) {
            for (const Rect& r : dirtyList->Rects()) workSurface.StretchToDevice(*view, r, r);
        }
        view->Flush();
    }
    dirtyList->RemoveAll();
    screenLocked = 0;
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
    paletteNumber = number;
    palette = std::move(item);
    const CDibG::ClassState& drawing = CDibG::State();
    if (!drawing.paletteDevice) Invalidate(nullptr);
    if (recreate) {
        workSurface.Destroy();
        backdropSurface.Destroy();
        workSurface.Create(screenWidth, screenHeight, &palette->GetPalette());
        backdropSurface.Create(screenWidth, screenHeight, &palette->GetPalette());
    }
    return true;
}

void CVtrEngine::ShowBackdrop(int number) {
    sceneBase = number;
    backdrop.SetPicture(number);
    backdrop.SetOpaque(0);
    backdrop.DrawInto(backdropSurface, ScreenRect());
    Invalidate(nullptr);
}

void CVtrEngine::DrawStatics(CDibG& surface, bool /*privateBackground*/) {
    // No static of this title asks for a private background copy.
    if (!statics) return;
    for (int slot = statics->Last(); slot >= 0; slot = statics->Previous(slot)) {
        CVtrStatic* picture = statics->At(slot);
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
    if (!statics) return false;
    for (int slot = statics->First(); slot >= 0; slot = statics->Next(slot)) {
        CVtrStatic& picture = *statics->At(slot);
        if (Offer(handlers, picture, point)) return true;
        Point ring;
        if (near && NearPoint(picture, point, ring) && Offer(handlers, picture, ring)) return true;
    }
    return false;
}
