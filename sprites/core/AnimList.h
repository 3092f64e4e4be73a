// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// CAnimList: the engine's animations in drawing order. New ones go to the tail;
// drawing runs head to tail (later ones on top), click tests tail to head. The
// list owns its animations.
//
// Routines and module handlers called while the list walks itself (stepping, hit
// tests) may create and delete animations: a deleted one leaves the list at once
// but is destroyed only when the outermost walk ends.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/Types.h"
#include "sprites/core/AnimSound.h"
#include "sprites/core/VtrAnim.h"

class CDibG;
class CSprite;
class ISpriteHost;
class DirtyList;

class CAnimList {
public:
    // FinishAll gives up after this many ticks, so that a program that never
    // finishes (a jump back over a wait, without a restart at its end) cannot
    // hold the title in its busy loop for ever.
    static constexpr uint32_t kFinishLimitTicks = 60 * 60;
    static constexpr int kNearRadius = 8;

    // The host must outlive the list; its animations are made with it.
    explicit CAnimList(ISpriteHost& host) : host_(host) {}
    ~CAnimList();
    CAnimList(const CAnimList&) = delete;
    CAnimList& operator=(const CAnimList&) = delete;

    CVtrAnim* Create(int32_t spriteId, Point position);
    void Delete(CVtrAnim* anim);
    void DeleteAll();
    void StepAll();
    void StepAll(uint32_t now);
    int16_t ListStatus() const;
    void FinishAll();
    void SkipAll();
    void ClearAll();
    void SignalAll(int32_t value);
    void DrawAll(CDibG& surface, const DirtyList& dirty);
    // 1 when an animation's module handler took the click at point.
    int16_t HitTest(Point point, bool near);
    // Moves an animation to the tail: drawn last, hit-tested first.
    void ToFront(CVtrAnim* anim);

    // Whether an animation other than except shows sprite.
    bool Shows(const CSprite* sprite, const CVtrAnim* except) const;
    bool Contains(const CVtrAnim* anim) const;
    size_t Size() const { return anims_.size(); }
    CVtrAnim* At(size_t index) const { return anims_[index].get(); }

    IAnimSound& Sound() { return *sound_; }
    // Not owned; null restores silence.
    void SetSound(IAnimSound* sound) { sound_ = sound ? sound : &silent_; }

private:
    class Walk;
    std::vector<CVtrAnim*> Snapshot() const;
    // The exact test at point: inside the clip, on a sprite pixel, and taken by
    // the module's SpriteClicked handler.
    bool ExactHit(CVtrAnim* anim, Point point);
    // The near search around point for one animation; true when it was taken.
    bool NearHit(CVtrAnim* anim, Point point);

    ISpriteHost& host_;
    std::vector<std::unique_ptr<CVtrAnim>> anims_;
    std::vector<std::unique_ptr<CVtrAnim>> retired_;
    int walking_ = 0;
    SilentAnimSound silent_;
    IAnimSound* sound_ = &silent_;
};
