// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's side of the lower layers' objects: resource lookup and the item
// budget for loaded items, the clock, scene origin, dirty list, object lists and
// module handlers for sprites, animations, hot spots and scan targets, and sprite
// pictures for statics. The engine makes one and hands it to every list it makes.

#include "graphics/Static.h"
#include "sprites/core/SpriteHost.h"

class CVtrEngine;

class EngineSpriteHost final : public ISpriteHost, public IStaticHost {
public:
    explicit EngineSpriteHost(CVtrEngine& engine) : e_(engine) {}

    // IResourceHost
    int ResolveResId(int number) override;
    CResMgr* GetResMgr(int number) override;
    ResidentItemList& ResidentItems() override;
    // ISpriteHost
    uint32_t Ticks() override;
    Point SceneOrigin() override;
    int RemapBase() override;
    void Invalidate(const Rect& r) override;
    void ServiceSound() override;
    CSpriteCache* Sprites() override;
    CAnimList* Anims() override;
    CSpotList* Spots() override;
    int16_t SpriteClicked(CVtrAnim* anim, int sprite) override;
    void AnimCallback(CVtrAnim* anim, uint32_t value) override;
    void AnimDeleted(CVtrAnim* anim) override;
    // IStaticHost
    SpritePicture* Picture(int number) override;
    Rect Screen() override;

private:
    CVtrEngine& e_;
};
