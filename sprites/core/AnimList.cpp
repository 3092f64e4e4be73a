// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/core/AnimList.h"

#include <algorithm>

#include "graphics/DibG.h"
#include "graphics/DirtyList.h"
#include "sprites/core/Sprite.h"
#include "sprites/core/SpriteHost.h"

// Marks a walk over the list; deleted animations die when the outermost ends.
class CAnimList::Walk {
public:
    // Walks may nest, for instance a hit test started from a routine run by StepAll.
    explicit Walk(CAnimList& list) : list_(list) { ++list_.walking_; }
    ~Walk() {
        // The retired animations are destroyed only when the count returns to 0, once no snapshot
        // can still hold their pointers.
        if (--list_.walking_ == 0) list_.retired_.clear();
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

private:
    CAnimList& list_;
};

CAnimList::~CAnimList() {
    // At shut-down the pictures the animations show may be gone already and no
    // screen is left to redraw: release them without asking for a redraw.
    for (auto& anim : anims_) {
        // Unlike Delete, no Invalidate is asked for here.
        anim->ClearInstr();
        anim->Release();
    }
}

CVtrAnim* CAnimList::Create(int32_t spriteId, Point position) {
    auto anim = std::make_unique<CVtrAnim>(&host_);
    anim->Init(position, spriteId);
    anims_.push_back(std::move(anim));
    return anims_.back().get();
}

void CAnimList::Delete(CVtrAnim* anim) {
    auto it = std::find_if(anims_.begin(), anims_.end(), [&](const auto& a) { return a.get() == anim; });
    if (it == anims_.end()) return;
    // Moving the pointer out before erase keeps the animation alive after it leaves the list.
    std::unique_ptr<CVtrAnim> owned = std::move(*it);
    anims_.erase(it);
    // Its picture leaves the screen with it.
    owned->Invalidate();
    owned->ClearInstr();
    owned->Release();
    // Outside a walk `owned` destroys the animation when Delete returns; inside one it is flagged
    // and parked so pointers in a snapshot stay valid.
    if (walking_ > 0) {
        owned->retired_ = true;
        retired_.push_back(std::move(owned));
    }
}

void CAnimList::DeleteAll() {
    while (!anims_.empty()) Delete(anims_.front().get());
}

std::vector<CVtrAnim*> CAnimList::Snapshot() const {
    std::vector<CVtrAnim*> all;
    all.reserve(anims_.size());
    // Raw pointers are copied so creations and deletions made during the walk do not disturb it;
    // an animation created during StepAll is not stepped until the next call.
    for (const auto& a : anims_) all.push_back(a.get());
    return all;
}

void CAnimList::StepAll() { StepAll(host_.Ticks()); }

void CAnimList::StepAll(uint32_t now) {
    Walk walk(*this);
    for (CVtrAnim* anim : Snapshot()) {
        // Skips animations deleted earlier in this walk by another animation's step.
        if (!anim->Retired()) anim->Step(now);
    }
}

// Any status 0 answers 0 at once; otherwise -2 beats -1, and -1 beats 1. Example: statuses {1, -1,
// -2} give -2; an empty list gives 1.
int16_t CAnimList::ListStatus() const {
    bool waiting = false;
    bool endless = false;
    for (const auto& a : anims_) {
        switch (a->Status()) {
            case 0: return 0;
            case -2: waiting = true; break;
            case -1: endless = true; break;
            default: break;
        }
    }
    if (waiting) return -2;
    return endless ? -1 : 1;
}

void CAnimList::FinishAll() {
    const uint32_t start = host_.Ticks();
    while (ListStatus() == 0) {
        const uint32_t now = host_.Ticks();
        // Unsigned subtraction keeps the elapsed time right even if the tick counter wraps between
        // start and now.
        if (now - start > kFinishLimitTicks) return;
        StepAll(now);
    }
}

void CAnimList::SkipAll() {
    for (auto& a : anims_) a->Skip();
}

void CAnimList::ClearAll() {
    for (auto& a : anims_) a->ClearInstr();
}

void CAnimList::SignalAll(int32_t value) {
    for (auto& a : anims_) a->Signal(value);
}

void CAnimList::DrawAll(CDibG& surface, const DirtyList& dirty) {
    for (const auto& anim : anims_) {
        Rect covered = anim->CoveredRect();
        // An animation covering nothing is never drawn.
        if (covered.IsEmpty()) continue;
        // Empty when no dirty rectangle meets the animation.
        Rect area = dirty.ClipUnion(covered);
        if (!area.IsEmpty()) anim->Draw(surface, area);
    }
}

void CAnimList::ToFront(CVtrAnim* anim) {
    auto it = std::find_if(anims_.begin(), anims_.end(), [&](const auto& a) { return a.get() == anim; });
    if (it == anims_.end()) return;
    // Rotating moves the found animation to the tail and keeps the others in order: [A, B, C, D]
    // with B gives [A, C, D, B].
    std::rotate(it, it + 1, anims_.end());
}

bool CAnimList::Shows(const CSprite* sprite, const CVtrAnim* except) const {
    return std::any_of(anims_.begin(), anims_.end(),
                       [&](const auto& a) { return a.get() != except && a->sprite == sprite; });
}

bool CAnimList::Contains(const CVtrAnim* anim) const {
    return std::any_of(anims_.begin(), anims_.end(), [&](const auto& a) { return a.get() == anim; });
}

bool CAnimList::ExactHit(CVtrAnim* anim, Point point) {
    // The clip is tested in screen coordinates; the pixel test takes point relative to the
    // animation's x and y.
    if (!anim->sprite || !anim->clip.Contains(point)) return false;
    if (!anim->sprite->PtOnPixel({point.x - anim->x, point.y - anim->y})) return false;
    // The click counts only when the handler answers nonzero.
    return host_.SpriteClicked(anim, anim->spriteId % 1000) != 0;
}

bool CAnimList::NearHit(CVtrAnim* anim, Point point) {
    // Ring r, row by row from the top: the whole top and bottom rows, and on the
    // rows between only the left point and then the right point. The first ring
    // point inside the sprite's frame decides.
    for (int r = 1; r <= kNearRadius; ++r) {
        for (int dy = -r; dy <= r; ++dy) {
            bool edgeRow = dy == -r || dy == r;
            // Edge rows step by 1; other rows jump from -r straight to r. For r = 2: 5 points on
            // each edge row and 2 on each of the three middle rows, 16 in all (8r).
            for (int dx = -r; dx <= r; dx += edgeRow ? 1 : 2 * r) {
                Point q{point.x + dx, point.y + dy};
                // The first ring point inside the frame ends the search for this animation whether
                // or not ExactHit takes it, so farther rings are not tried.
                if (anim->HitsPoint(q, false)) return ExactHit(anim, q);
            }
        }
    }
    return false;
}

int16_t CAnimList::HitTest(Point point, bool near) {
    Walk walk(*this);
    std::vector<CVtrAnim*> all = Snapshot();
    // Tail to head: the animation drawn on top is tested first.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        CVtrAnim* anim = *it;
        if (anim->Retired()) continue;
        if (ExactHit(anim, point)) return 1;
        // Checked again because the SpriteClicked handler run by ExactHit may have deleted this
        // animation.
        if (anim->Retired()) continue;
        if (near && NearHit(anim, point)) return 1;
    }
    return 0;
}
