// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/scan/ScanTarget.h"

#include "sprites/core/AnimList.h"
#include "sprites/core/Sprite.h"
#include "sprites/core/SpriteHost.h"
#include "sprites/core/VtrAnim.h"
#include "sprites/spots/SpotList.h"

bool CAnimScanTarget::AnimAlive() const {
    // The animation may have been deleted behind the target's back; only one still
    // in the host's list is looked at.
    CAnimList* anims = host_.Anims();
    return anim && anims && anims->Contains(anim);
}

// Answers 1 only while the animation is still listed and shows a sprite; enabledValue plays no
// part here.
int32_t CAnimScanTarget::IsValid() const { return AnimAlive() && anim->Sprite() ? 1 : 0; }

Point CAnimScanTarget::GetCenter() const {
    if (!AnimAlive()) return {};
    const CSprite* sprite = anim->Sprite();
    if (!sprite) return anim->Position();
    // For x 100, width 20 and originX 4 with dx 0, the centre's x is 100 + 10 - 4 = 106.
    return {anim->x + dx + sprite->width / 2 - sprite->originX, anim->y + dy + sprite->height / 2 - sprite->originY};
}

void CAnimScanTarget::Activate() {
    if (!AnimAlive()) return;
    // The handler gets the sprite's number within its module, or 2 (no sprite) when none is shown.
    const int sprite = anim->Sprite() ? anim->spriteId % 1000 : 2;
    host_.SpriteClicked(anim, sprite);
}

const CSpot* CSpotScanTarget::FindSpot() const {
    CSpotList* spots = host_.Spots();
    return spots ? spots->Find(spotId) : nullptr;
}

// Answers enabledValue while the spot is still in the list, 0 once it is gone.
int32_t CSpotScanTarget::IsValid() const { return FindSpot() ? enabledValue : 0; }

Point CSpotScanTarget::GetCenter() const {
    const CSpot* spot = FindSpot();
    if (!spot) return {};
    const Rect& r = spot->rect;
    return {r.left + dx + (r.right - r.left) / 2, r.top + dy + (r.bottom - r.top) / 2};
}

void CSpotScanTarget::Activate() {
    const CSpot* spot = FindSpot();
    // A spot found without a handler does nothing.
    if (spot && spot->handler) spot->handler(spot->Number());
}
