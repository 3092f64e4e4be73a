// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/scan/SwitchScan.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/DibG.h"
#include "graphics/DirtyList.h"
#include "resources/PrefsFormat.h"
#include "sprites/core/Sprite.h"

namespace {

// Clears the scanning flag for the lifetime of the guard and puts it back after.
class ScanningPaused {
public:
    explicit ScanningPaused(int32_t& flag) : flag_(flag), saved_(flag) { flag_ = 0; }
    ~ScanningPaused() { flag_ = saved_; }
    ScanningPaused(const ScanningPaused&) = delete;
    ScanningPaused& operator=(const ScanningPaused&) = delete;

private:
    int32_t& flag_;
    int32_t saved_;
};

}  // namespace

void CSwitchScan::SetHighlight(CSprite* sprite, int32_t dx, int32_t dy) {
    InvalidateHighlight();
    highlight_ = sprite;
    highlightDx_ = dx;
    highlightDy_ = dy;
    InvalidateHighlight();
}

void CSwitchScan::ApplyScanOptions(const GeneralPrefs& prefs) {
    SetScanning(prefs.switchInput != 0);
    interval_ = prefs.scanRate != 0 ? prefs.scanRate * kRateStepMs : kRateZeroMs;
    wrap_ = prefs.autoProgression != 0 ? 1 : 0;
    RestartScan();
}

void CSwitchScan::SetScanning(bool on) {
    if (activating_) return;
    if (!on && scanning_) {
        host_.ShowPointer(true);
        InvalidateHighlight();
        StopName();
    } else if (on && !scanning_) {
        host_.ShowPointer(false);
        lastStep_ = host_.Milliseconds();
        RestartScan();
    }
    scanning_ = accepting_ = on ? 1 : 0;
}

int CSwitchScan::AddTarget(std::unique_ptr<CScanTarget> target, int position) {
    if (!target) return -1;
    if (position == -1) return targets_.Append(std::move(target));
    if (!targets_.InUse(position)) return -1;
    const bool showing = position == current_;
    if (showing) InvalidateHighlight();
    std::unique_ptr<CScanTarget> old = targets_.Replace(position, target);
    Retire(std::move(old));
    if (showing) InvalidateHighlight();
    return position;
}

void CSwitchScan::RemoveTarget(int index) {
    if (!targets_.InUse(index)) return;
    {
        ScanningPaused paused(scanning_);
        InvalidateHighlight();
        if (index == current_) current_ = -1;
        Retire(targets_.Remove(index));
    }
    RestartScan();
}

void CSwitchScan::RemoveAllTargets() {
    {
        ScanningPaused paused(scanning_);
        InvalidateHighlight();
        while (targets_.First() != -1) RemoveTarget(targets_.First());
    }
    RestartScan();
}

void CSwitchScan::RemoveAnimTargets(const CVtrAnim* anim) {
    std::vector<int> doomed;
    for (int i = targets_.First(); i != -1; i = targets_.Next(i)) {
        CScanTarget* t = targets_.At(i);
        if (t->GetKind() == CScanTarget::kAnimKind && static_cast<CAnimScanTarget*>(t)->anim == anim) {
            doomed.push_back(i);
        }
    }
    for (int i : doomed) RemoveTarget(i);
}

void CSwitchScan::SetTargetName(int index, int32_t sound) {
    if (!targets_.InUse(index)) return;
    targets_.At(index)->nameSound = sound;
    // A name given to the target the highlight stands on is due now.
    if (index == current_ && nameVoice_ == 0) namePending_ = sound != 0;
}

void CSwitchScan::Retire(std::unique_ptr<CScanTarget> target) {
    // The target whose Activate is running stays alive until Activate returns.
    if (target && target.get() == active_) retired_.push_back(std::move(target));
}

void CSwitchScan::ScanTick() {
    if (!scanning_ || host_.Busy()) return;
    if (SayingName()) return;
    uint32_t now = host_.Milliseconds();
    if (now > lastStep_ && now - lastStep_ > static_cast<uint32_t>(std::max(interval_, 0))) {
        Advance();
        host_.Flush();
        lastStep_ = now;
    }
}

void CSwitchScan::SwitchPress() {
    if (current_ == -1) {
        RestartScan();
        return;
    }
    CScanTarget* target = targets_.At(current_);
    // A press during the name takes this target at once; the name is cut.
    StopName();
    accepting_ = 0;
    if (target->refreshFirst == 1) {
        InvalidateHighlight();
        host_.Flush();
    }
    activating_ = 1;
    active_ = target;
    target->Activate();
    active_ = nullptr;
    retired_.clear();
    activating_ = 0;
    accepting_ = 1;
    RestartScan();
}

Rect CSwitchScan::HighlightRect() const {
    if (!highlight_ || !targets_.InUse(current_)) return {};
    Point p = targets_.At(current_)->GetCenter();
    // The rectangle the image covers when drawn with its origin at the point.
    int left = p.x + highlightDx_ - highlight_->originX;
    int top = p.y + highlightDy_ - highlight_->originY;
    return {left, top, left + highlight_->width, top + highlight_->height};
}

void CSwitchScan::InvalidateHighlight() {
    Rect r = HighlightRect();
    if (!r.IsEmpty()) host_.Invalidate(r);
}

void CSwitchScan::DrawHighlight(CDibG& surface, const DirtyList& dirty) {
    if (!scanning_ || !accepting_) return;
    Rect r = HighlightRect();
    if (r.IsEmpty() || !dirty.Intersects(r)) return;
    Point at{r.left + highlight_->originX, r.top + highlight_->originY};
    Rect clip = dirty.ClipUnion(r);
    if (remap_) {
        surface.DrawSpriteRemapped(highlight_->Bits(), at, clip, std::span<const uint8_t, 256>(remap_.get(), 256),
                                   true);
    } else {
        surface.DrawSpriteClipped(highlight_->Bits(), at, clip, true);
    }
}

void CSwitchScan::SeekValid(int from) {
    current_ = from;
    while (current_ != -1 && targets_.At(current_)->IsValid() == 0) current_ = targets_.Next(current_);
}

void CSwitchScan::RestartScan() {
    InvalidateHighlight();
    SeekValid(targets_.First());
    Arrived();
    InvalidateHighlight();
    uint32_t now = host_.Milliseconds();
    lastStep_ = interval_ < kLongIntervalMs ? now + kFirstHoldMs : now;
}

void CSwitchScan::Advance() {
    InvalidateHighlight();
    if (current_ == -1) {
        if (!wrap_) return;
        RestartScan();
    } else {
        SeekValid(targets_.Next(current_));
        if (current_ == -1 && wrap_) RestartScan();
        else Arrived();
    }
    InvalidateHighlight();
}

void CSwitchScan::Arrived() {
    StopName();
    namePending_ = current_ != -1 && targets_.At(current_)->nameSound != 0;
}

bool CSwitchScan::SayingName() {
    if (nameVoice_ != 0) {
        if (host_.VoicePlaying(nameVoice_)) return true;
        // Said: the highlight moves on once its interval has passed too.
        nameVoice_ = 0;
        return false;
    }
    if (!namePending_) return false;
    if (!host_.SpeakNames() || !accepting_ || current_ == -1) {
        namePending_ = false;
        return false;
    }
    // The title's own speech is never talked over: the name waits, and so does the scan.
    const uint32_t now = host_.Milliseconds();
    if (host_.SoundPlaying()) {
        otherSoundAt_ = now;
        otherSoundHeard_ = true;
        return true;
    }
    if (otherSoundHeard_ && now - otherSoundAt_ < kQuietBeforeNameMs) return true;
    otherSoundHeard_ = false;
    namePending_ = false;
    const int32_t sound = targets_.At(current_)->nameSound;
    const int voice = host_.PlayName(sound);
    // A name the data lacks starts nothing: the target is scanned as one without a name.
    if (voice <= 0 || !host_.VoicePlaying(voice)) return false;
    nameVoice_ = voice;
    host_.NameStarted(PlaceOfCurrent(), sound);
    return true;
}

void CSwitchScan::StopName() {
    if (nameVoice_ != 0 && host_.VoicePlaying(nameVoice_)) host_.StopVoice(nameVoice_);
    nameVoice_ = 0;
    namePending_ = false;
}

int CSwitchScan::PlaceOfCurrent() const {
    int place = 1;
    for (int i = targets_.First(); i != -1 && i != current_; i = targets_.Next(i)) ++place;
    return place;
}

void CSwitchScan::SlowDown() {
    if (interval_ < kSlowestByKey) interval_ += kKeyStepMs;
}

void CSwitchScan::SpeedUp() {
    if (interval_ > kFastestByKey) interval_ -= kKeyStepMs;
}

void CSwitchScan::SetRemap(std::span<const uint8_t> table) {
    if (table.size() < 256) {
        remap_.reset();
        return;
    }
    remap_ = std::make_unique<uint8_t[]>(256);
    std::memcpy(remap_.get(), table.data(), 256);
}
