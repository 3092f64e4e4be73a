// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What sprites, animations, hot spots and scan targets ask of their owner beyond
// resource lookup: the animation clock, the scene origin, the screen's dirty list,
// the owner's sprite cache and object lists, and the running module's handlers.
// The engine implements it (engine/EngineSpriteHost.h) and hands it to the lists it
// makes; an object made without one draws and steps alone, loading nothing.
//
// User-interface thread only.

#include <cstdint>

#include "base/Types.h"
#include "resources/ResourceHost.h"

class CAnimList;
class CSpotList;
class CSpriteCache;
class CVtrAnim;

class ISpriteHost : public IResourceHost {
public:
    // The time base of animation: 1/60 s ticks.
    virtual uint32_t Ticks() = 0;
    // Where scene coordinates start on the screen.
    virtual Point SceneOrigin() = 0;
    // The first palette entry of the title's own colours (remap instructions).
    virtual int RemapBase() = 0;
    // Adds r to the screen's dirty list.
    virtual void Invalidate(const Rect& r) = 0;
    // Keeps the sound output fed during long loads.
    virtual void ServiceSound() = 0;
    // The owner's objects; null while they are not made.
    virtual CSpriteCache* Sprites() = 0;
    virtual CAnimList* Anims() = 0;
    virtual CSpotList* Spots() = 0;
    // The running module's SpriteClicked handler; 0 (not handled) when it has none.
    virtual int16_t SpriteClicked(CVtrAnim* anim, int sprite) = 0;
    // The running module's AnimCallback handler, if any.
    virtual void AnimCallback(CVtrAnim* anim, uint32_t value) = 0;
    // An animation is being deleted: whatever still points at it lets go.
    virtual void AnimDeleted(CVtrAnim* anim) = 0;
};
