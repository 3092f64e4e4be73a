// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scan targets: the things the single-switch scanner highlights in turn. The
// activity decides which animations and hot spots are targets; a switch press acts
// on the highlighted one as a click would.
//
// User-interface thread only.

#include <cstdint>

#include "base/Types.h"

class CVtrAnim;
class CSpot;
class ISpriteHost;

class CScanTarget {
public:
    enum Kind : int { kAnimKind = 3, kSpotKind = 4 };

    CScanTarget(int32_t enabled, int32_t refreshFirst) : enabledValue(enabled), refreshFirst(refreshFirst) {}
    virtual ~CScanTarget() = default;
    CScanTarget(const CScanTarget&) = delete;
    CScanTarget& operator=(const CScanTarget&) = delete;

    // Whether the scan may stop here; the base answers the enabled value.
    virtual int32_t IsValid() const { return enabledValue; }
    // The screen point the highlight goes to.
    virtual Point GetCenter() const = 0;
    // Acts as a click on the thing would.
    virtual void Activate() = 0;
    virtual int GetKind() const = 0;

    int32_t enabledValue = 1;
    // 1: the highlight is taken off the screen before Activate runs.
    int32_t refreshFirst = 0;
    // The target's spoken name, a module-relative sound number; 0: it has none.
    int32_t nameSound = 0;
};

// A target on an animation: valid while the animation is in the engine's list and
// shows a sprite; activation is the module's SpriteClicked.
class CAnimScanTarget final : public CScanTarget {
public:

    // host: the animation list the animation must still be in, and the module's handler.
    CAnimScanTarget(ISpriteHost& host, CVtrAnim* anim, int32_t dx, int32_t dy, int32_t refreshFirst,
                    int32_t enabled)
        : CScanTarget(enabled, refreshFirst), dx(dx), dy(dy), anim(anim), host_(host) {}

    int32_t IsValid() const override;
    // The centre of the sprite's frame (its origin honoured) plus the offset; the
    // animation's position when it shows no sprite.
    Point GetCenter() const override;
    void Activate() override;
    int GetKind() const override { return kAnimKind; }

    int32_t dx = 0;
    int32_t dy = 0;
    CVtrAnim* anim = nullptr;

private:
    bool AnimAlive() const;
    ISpriteHost& host_;
};

// A target on a hot spot of the running module, by its resource id; activation is
// the spot's handler with the spot's number, as a click calls it.
class CSpotScanTarget final : public CScanTarget {
public:

    // host: the spot list the spot is looked up in.
    CSpotScanTarget(ISpriteHost& host, int32_t spotId, int32_t dx, int32_t dy, int32_t refreshFirst,
                    int32_t enabled)
        : CScanTarget(enabled, refreshFirst), dx(dx), dy(dy), spotId(spotId), host_(host) {}

    int32_t IsValid() const override;
    Point GetCenter() const override;
    void Activate() override;
    int GetKind() const override { return kSpotKind; }

    int32_t dx = 0;
    int32_t dy = 0;
    int32_t spotId = 0;

private:
    const CSpot* FindSpot() const;
    ISpriteHost& host_;
};
