// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/scan/SwitchScan.h"

#include <algorithm>
#include <cstdlib>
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

void CSwitchScan::SetSettings(const ScanSettings& settings) {
    InvalidateHighlight();
    settings_ = settings;
    timing_.Set(settings.times);
    timing_.Reset();
    InvalidateHighlight();
}

void CSwitchScan::SwitchDown(int which) {
    // The clock is read only when presses depend on time.
    if (timing_.Down(which, timing_.Timed() ? host_.Milliseconds() : 0)) Pressed(which);
}

void CSwitchScan::SwitchUp(int which) { timing_.Up(which); }

void CSwitchScan::Pressed(int which) {
    passes_ = 0;
    if (stopped_) {
        // The press that wakes a stopped scan starts it at the first target, nothing more.
        stopped_ = false;
        RestartScan();
        host_.Flush();
        return;
    }
    if (settings_.twoSwitches && which == 1) {
        Step();
        host_.Flush();
        return;
    }
    SwitchPress();
}

void CSwitchScan::Step() {
    InvalidateHighlight();
    const int from = current_ == -1 ? targets_.First() : targets_.Next(current_);
    SeekValid(from);
    if (current_ == -1) SeekValid(targets_.First());
    Arrived();
    InvalidateHighlight();
}

bool CSwitchScan::StopsAfterPass() {
    ++passes_;
    if (settings_.stopAfterPasses <= 0 || passes_ < settings_.stopAfterPasses) return false;
    InvalidateHighlight();
    StopName();
    current_ = -1;
    stopped_ = true;
    return true;
}

uint32_t CSwitchScan::FirstHold() const {
    uint32_t hold = interval_ < kLongIntervalMs ? kFirstHoldMs : 0;
    if (settings_.firstChoiceWait) hold = std::max(hold, static_cast<uint32_t>(std::max(interval_, 0)));
    return hold;
}

void CSwitchScan::SetScanning(bool on) {
    if (activating_) return;
    if (!on && scanning_) {
        host_.ShowPointer(true);
        InvalidateHighlight();
        StopName();
        timing_.Reset();
    } else if (on && !scanning_) {
        host_.ShowPointer(false);
        stopped_ = false;
        passes_ = 0;
        // On before the first target is reached, so that its arrival is told.
        scanning_ = accepting_ = 1;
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
    RestartQuietly();
}

void CSwitchScan::RemoveAllTargets() {
    {
        ScanningPaused paused(scanning_);
        InvalidateHighlight();
        while (targets_.First() != -1) RemoveTarget(targets_.First());
    }
    RestartQuietly();
}

// A start over because the module took targets away: not a move of the highlight
// anyone made, so the trace is not told (leaving the module takes every target).
void CSwitchScan::RestartQuietly() {
    quiet_ = true;
    RestartScan();
    quiet_ = false;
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
    if (timing_.Holding()) {
        if (const int which = timing_.Due(host_.Milliseconds())) {
            Pressed(which);
            return;
        }
    }
    if (stopped_ || SayingName()) return;
    if (settings_.twoSwitches) {
        // Targets put up after the scan started: the highlight goes to the first, and
        // waits there for the switches.
        if (current_ == -1 && FirstValid() != -1) {
            RestartScan();
            host_.Flush();
        }
        return;
    }
    uint32_t now = host_.Milliseconds();
    if (now > lastStep_ && now - lastStep_ > static_cast<uint32_t>(std::max(interval_, 0))) {
        Advance();
        host_.Flush();
        // A new pass: its first target may be held for a second interval.
        const bool longer = settings_.firstChoiceWait && current_ != -1 && current_ == FirstValid();
        lastStep_ = longer ? now + static_cast<uint32_t>(std::max(interval_, 0)) : now;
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
    host_.Chosen(PlaceOfCurrent());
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
    if (timing_.Timed()) timing_.ActionEnded(host_.Milliseconds());
    RestartScan();
}

Rect CSwitchScan::HighlightRect() const {
    if (!highlight_ || !targets_.InUse(current_)) return {};
    Point p = targets_.At(current_)->GetCenter();
    // The rectangle the image covers when drawn with its origin at the point; the
    // large highlight grows round it.
    const int grow = settings_.largeHighlight ? kLargeGrowth : 0;
    int left = p.x + highlightDx_ - highlight_->originX;
    int top = p.y + highlightDy_ - highlight_->originY;
    return {left - grow, top - grow, left + highlight_->width + grow, top + highlight_->height + grow};
}

void CSwitchScan::InvalidateHighlight() {
    Rect r = HighlightRect();
    if (!r.IsEmpty()) host_.Invalidate(r);
}

void CSwitchScan::DrawHighlight(CDibG& surface, const DirtyList& dirty) {
    if (!scanning_ || !accepting_) return;
    Rect r = HighlightRect();
    if (r.IsEmpty() || !dirty.Intersects(r)) return;
    Rect clip = dirty.ClipUnion(r);
    if (settings_.largeHighlight) {
        DrawLarge(surface, r, clip);
        return;
    }
    Point at{r.left + highlight_->originX, r.top + highlight_->originY};
    if (remap_) {
        surface.DrawSpriteRemapped(highlight_->Bits(), at, clip, std::span<const uint8_t, 256>(remap_.get(), 256),
                                   true);
    } else {
        surface.DrawSpriteClipped(highlight_->Bits(), at, clip, true);
    }
}

// Each pixel within kLargeGrowth of the image's own pixels: yellow near them, black
// further out, so the border keeps the highlight's shape and shows on any
// background.
void CSwitchScan::DrawLarge(CDibG& surface, const Rect& r, const Rect& clip) {
    const SpriteBits bits = highlight_->Bits();
    if (bits.pixels.empty()) return;
    const int g = kLargeGrowth;
    auto solid = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < bits.width && y < bits.height &&
               bits.pixels[static_cast<size_t>(y * bits.stride + x)] != 0;
    };
    const Rect area = r.Intersect(clip).Intersect({0, 0, surface.GetWidth(), surface.GetHeight()});
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const int ix = x - r.left - g;
            const int iy = y - r.top - g;
            int nearest = g + 1;
            for (int dy = -g; dy <= g && nearest > 0; ++dy) {
                for (int dx = -g; dx <= g; ++dx) {
                    if (solid(ix + dx, iy + dy)) nearest = std::min(nearest, std::max(std::abs(dx), std::abs(dy)));
                }
            }
            if (nearest > g) continue;
            surface.SetPixelXY(x, y, nearest <= kLargeYellowWithin ? kLargeInner : kLargeOuter);
        }
    }
}

int CSwitchScan::FirstValid() const {
    int index = targets_.First();
    while (index != -1 && targets_.At(index)->IsValid() == 0) index = targets_.Next(index);
    return index;
}

void CSwitchScan::SeekValid(int from) {
    current_ = from;
    while (current_ != -1 && targets_.At(current_)->IsValid() == 0) current_ = targets_.Next(current_);
}

void CSwitchScan::RestartScan() {
    InvalidateHighlight();
    // A stopped scan waits for a press, whatever the module does with its targets.
    if (stopped_) {
        current_ = -1;
        return;
    }
    SeekValid(targets_.First());
    Arrived();
    InvalidateHighlight();
    lastStep_ = host_.Milliseconds() + FirstHold();
}

void CSwitchScan::Advance() {
    InvalidateHighlight();
    if (current_ == -1) {
        if (!wrap_) return;
        RestartScan();
    } else {
        SeekValid(targets_.Next(current_));
        if (current_ == -1 && wrap_) {
            if (!StopsAfterPass()) RestartScan();
        } else {
            Arrived();
        }
    }
    InvalidateHighlight();
}

void CSwitchScan::Arrived() {
    StopName();
    namePending_ = current_ != -1 && targets_.At(current_)->nameSound != 0;
    if (current_ != -1 && scanning_ && accepting_ && !quiet_) host_.Moved(PlaceOfCurrent());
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
