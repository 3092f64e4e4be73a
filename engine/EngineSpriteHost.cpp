// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/EngineSpriteHost.h"

#include "engine/ModuleHandlers.h"
#include "engine/VtrEngine.h"
#include "sprites/scan/SwitchScan.h"

int EngineSpriteHost::ResolveResId(int number) { return e_.ResolveResId(number); }

CResMgr* EngineSpriteHost::GetResMgr(int number) { return e_.GetResMgr(number); }

ResidentItemList& EngineSpriteHost::ResidentItems() { return e_.residentItems; }

uint32_t EngineSpriteHost::Ticks() { return e_.EngineTicks(); }

// The scene origin as a point, from the display's two 16-bit fields.
Point EngineSpriteHost::SceneOrigin() { return {e_.display.originX, e_.display.originY}; }

int EngineSpriteHost::RemapBase() { return e_.display.remapBase; }

void EngineSpriteHost::Invalidate(const Rect& r) { e_.Invalidate(&r); }

void EngineSpriteHost::ServiceSound() { e_.ServiceSound(); }

CSpriteCache* EngineSpriteHost::Sprites() { return e_.module.sprites.get(); }

CAnimList* EngineSpriteHost::Anims() { return e_.module.anims.get(); }

CSpotList* EngineSpriteHost::Spots() { return e_.module.spots.get(); }

// Returns 0 when the module has no handlers or no SpriteClicked handler.
int16_t EngineSpriteHost::SpriteClicked(CVtrAnim* anim, int sprite) {
    const ModuleHandlers* handlers = e_.module.handlers;
    return handlers && handlers->SpriteClicked ? handlers->SpriteClicked(anim, sprite) : 0;
}

// Dropped when the module gives no AnimCallback handler.
void EngineSpriteHost::AnimCallback(CVtrAnim* anim, uint32_t value) {
    const ModuleHandlers* handlers = e_.module.handlers;
    if (handlers && handlers->AnimCallback) handlers->AnimCallback(anim, value);
}

// The scanner drops the animation's targets, so it keeps no pointer to a deleted animation.
void EngineSpriteHost::AnimDeleted(CVtrAnim* anim) {
    if (e_.input.scanner) e_.input.scanner->RemoveAnimTargets(anim);
}

// No picture until the engine sets spriteSource.
SpritePicture* EngineSpriteHost::Picture(int number) { return e_.display.spriteSource ? e_.display.spriteSource(number) : nullptr; }

Rect EngineSpriteHost::Screen() { return e_.ScreenRect(); }
