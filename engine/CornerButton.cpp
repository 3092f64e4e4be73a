// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/CornerButton.h"

#include "engine/VtrEngine.h"
#include "sprites/core/Sprite.h"
#include "sprites/core/SpriteCache.h"

namespace {

// Returns null when there is no engine, no sprite cache or no sprite for the number. The
// module-local number is resolved first and then fetched with 1 as the load flag. The origin is
// cleared on the cached sprite itself, so the image's top-left sits at the button's (x, y), as
// Redraw and HitTest assume.
SpritePicture* LoadImage(int local) {
    if (!theEngine || !theEngine->module.sprites) return nullptr;
    CSprite* sprite = theEngine->module.sprites->GetSprite(theEngine->ResolveResId(local), 1);
    if (!sprite) return nullptr;
    sprite->originX = 0;
    sprite->originY = 0;
    return sprite;
}

}  // namespace

// Either image may come back null. Nothing is invalidated here, so the caller must redraw to show
// the placed button.
void CornerButton::Place(int px, int py, int local0, int local1, bool makeActive) {
    x = px;
    y = py;
    state = 0;
    image0 = LoadImage(local0);
    image1 = LoadImage(local1);
    active = makeActive ? 1 : 0;
}

// Invalidates a rectangle at (x, y) the size of the shown image; at (600, 10) with a 32x24 image
// that is (600, 10)-(632, 34). Active is not checked, so switching a button off still repaints its
// area.
void CornerButton::Redraw() const {
    SpritePicture* image = Shown();
    if (!theEngine || !image) return;
    Rect area{x, y, x + image->Width(), y + image->Height()};
    theEngine->Invalidate(&area);
}

void CornerButton::SetActive(bool on) {
    active = on ? 1 : 0;
    Redraw();
}

// A state of 0 becomes 1; any other state becomes 0.
void CornerButton::ToggleState() { SetState(state == 0 ? 1 : 0); }

void CornerButton::SetState(int newState) {
    // Both images' areas: the one that goes and the one that comes.
    Redraw();
    // Changed between the two redraws so the first invalidates the old image's rectangle and the
    // second the new one's.
    state = newState;
    Redraw();
}

// The point is moved into the image's own coordinates by subtracting the button's position. An
// inactive button, or one with no shown image, never hits.
bool CornerButton::HitTest(Point point) const {
    SpritePicture* image = Shown();
    if (!active || !image) return false;
    return image->PtInFrame({point.x - x, point.y - y});
}

// Both images are remapped whatever the state. Null images, and pictures that are not CSprite, are
// skipped by the cast.
void CornerButton::Remap(const std::array<Rgb, 256>& from, const std::array<Rgb, 256>& to) {
    for (SpritePicture* image : {image0, image1}) {
        if (auto* sprite = dynamic_cast<CSprite*>(image)) sprite->RemapPalette(from, to);
    }
}
