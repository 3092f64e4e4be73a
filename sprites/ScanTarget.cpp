/*
 * Scan targets for animations and spots look up their object in the engine on every call. A
 * deleted object reads as invalid, has its center at the zero point and ignores Activate. A center
 * adds the target's dx and dy, and Activate goes to the engine's sprite-click handler or to the
 * spot's own handler.
 */
#include "sprites/ScanTarget.h"

#include "engine/VtrEngine.h"

bool CAnimScanTarget::AnimAlive() const {
    // The animation may have been deleted behind the target's back; only one still
    // in the engine's list is looked at.
    return anim && theEngine && theEngine->anims && theEngine->anims->Contains(anim);
}

int32_t CAnimScanTarget::IsValid() const { return AnimAlive() && anim->Sprite() ? 1 : 0; }

Point CAnimScanTarget::GetCenter() const {
    if (!AnimAlive()) return {};
    const CSprite* sprite = anim->Sprite();
    if (!sprite) return anim->Position();
    // Example: x 100, dx 0, width 40 and originX 10 give a center x of 110.
    return {anim->x + dx + sprite->width / 2 - sprite->originX, anim->y + dy + sprite->height / 2 - sprite->originY};
}

void CAnimScanTarget::Activate() {
    if (!AnimAlive() || !theEngine->handlers || !theEngine->handlers->SpriteClicked) return;
    const int sprite = anim->Sprite() ? anim->spriteId % 1000 : 2;
    theEngine->handlers->SpriteClicked(anim, sprite);
}

namespace {

CSpot* FindSpot(int32_t id) { return theEngine && theEngine->spots ? theEngine->spots->Find(id) : nullptr; }

}  // namespace

// Answers enabledValue, not 1, for a spot that exists.
int32_t CSpotScanTarget::IsValid() const { return FindSpot(spotId) ? enabledValue : 0; }

Point CSpotScanTarget::GetCenter() const {
    const CSpot* spot = FindSpot(spotId);
    if (!spot) return {};
    const Rect& r = spot->rect;
    return {r.left + dx + (r.right - r.left) / 2, r.top + dy + (r.bottom - r.top) / 2};
}

void CSpotScanTarget::Activate() {
    const CSpot* spot = FindSpot(spotId);
    if (spot && spot->handler) spot->handler(spot->Number());
}
