// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// CSwitchScan: single-switch scanning. While scanning is on the pointer is hidden
// and a highlight image moves from one scan target to the next at a fixed
// interval; a switch press (a click anywhere, the space bar, F1-F10, a game
// controller button) acts on the highlighted target and starts the scan again at
// the first target. Time here is platform milliseconds, not engine ticks.
//
// The adult's scanning settings (ScanSettings): with two switches the first moves
// the highlight one step and the second chooses, and nothing moves by itself; a
// press may have to be held a while to count, and presses soon after one that
// counted may be ignored (SwitchTiming); the first target of a pass may be held
// for twice the interval; the scan may stop after some passes without a press
// (the next press starts it again at the first target, and does nothing else);
// and the highlight may be drawn large: its own shape thickened, yellow edged
// with black, which shows on any background.
//
// Auditory scanning: while the host says names are wanted, a target with a spoken
// name has it said when the highlight reaches it. The name waits until the title
// has been quiet for a moment (its own speech is never talked over, nor the short
// pauses between its lines taken), and the highlight
// stays at least until the name has ended, so the interval becomes a minimum. A
// press during the name acts on that target at once and cuts the name.
//
// User-interface thread only. The engine owns one scanner; the frame step calls
// ScanTick while scanning is on, the input dispatch calls SwitchPress while
// Accepting, the compositor calls DrawHighlight last.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/Types.h"
#include "sprites/scan/ScanTarget.h"
#include "sprites/scan/SwitchTiming.h"
#include "sprites/core/SlotTable.h"

class CDibG;
class CSprite;
class DirtyList;
struct GeneralPrefs;

// What the scanner needs of the engine.
class IScanHost {
public:
    virtual ~IScanHost() = default;
    virtual uint32_t Milliseconds() = 0;
    // A busy section is running: the scan holds still.
    virtual bool Busy() = 0;
    virtual void Invalidate(const Rect& r) = 0;
    // Presents the dirty areas now (transition 0).
    virtual void Flush() = 0;
    virtual void ShowPointer(bool visible) = 0;

    // Auditory scanning; a host that answers false here never says names.
    virtual bool SpeakNames() { return false; }
    // Whether any sound plays.
    virtual bool SoundPlaying() { return false; }
    // Starts a spoken name (a module-relative sound number); the voice, or 0 when
    // it did not start.
    virtual int PlayName(int32_t /*sound*/) { return 0; }
    virtual bool VoicePlaying(int /*voice*/) { return false; }
    virtual void StopVoice(int /*voice*/) {}
    // A name was started: the target's place in the scan order (1 for the first)
    // and the sound.
    virtual void NameStarted(int /*place*/, int32_t /*sound*/) {}
    // The highlight came to a target (its place in the scan order), or a target
    // was chosen: for the trace.
    virtual void Moved(int /*place*/) {}
    virtual void Chosen(int /*place*/) {}
};

class CSwitchScan {
public:
    static constexpr int kCapacity = 100;
    static constexpr int32_t kInitialInterval = 15;
    static constexpr int32_t kRateStepMs = 150;
    static constexpr int32_t kRateZeroMs = 500;
    // Below this interval the first target is held longer, by kFirstHoldMs.
    static constexpr int32_t kLongIntervalMs = 2000;
    static constexpr uint32_t kFirstHoldMs = 3000;
    // The numeric-pad keys move the interval by this much within these bounds.
    static constexpr int32_t kKeyStepMs = 15;
    static constexpr int32_t kSlowestByKey = 390;
    static constexpr int32_t kFastestByKey = 30;
    // The large highlight: the shape grown by this many pixels, the inner ones yellow
    // and the outer ones black (static colours of every palette the title shows).
    static constexpr int kLargeGrowth = 4;
    static constexpr int kLargeYellowWithin = 1;
    static constexpr uint8_t kLargeInner = 251;
    static constexpr uint8_t kLargeOuter = 0;
    // A name starts only after the title's own sounds have been quiet this long: the
    // activity pauses up to half a second between the lines it says.
    static constexpr uint32_t kQuietBeforeNameMs = 600;

    explicit CSwitchScan(IScanHost& host) : host_(host), targets_(kCapacity) {}

    void SetHighlight(CSprite* sprite, int32_t dx, int32_t dy);
    // Scanning on or off, interval and wrap from the preferences; then RestartScan.
    void ApplyScanOptions(const GeneralPrefs& prefs);
    void SetScanning(bool on);
    void SetSettings(const ScanSettings& settings);
    const ScanSettings& Settings() const { return settings_; }
    // A switch went down or up: 1 the first switch, 2 the second. A press that
    // counts (SwitchTiming) moves or chooses; in automatic scanning the first
    // switch chooses.
    void SwitchDown(int which);
    void SwitchUp(int which);
    // Every switch taken as let go (its release may have been discarded).
    void ReleaseSwitches() { timing_.Reset(); }
    // The scan stopped after passes without a press.
    bool Stopped() const { return stopped_; }
    bool IsScanning() const { return scanning_ != 0; }
    bool IsAccepting() const { return accepting_ != 0; }
    // A target's spoken name is being said (from its start to the tick that finds it
    // ended). The engine holds its idle tasks meanwhile, so that no prompt talks
    // over a name.
    bool NameUnderway() const { return nameVoice_ != 0; }

    // position -1 appends (answers the slot index, -1 when full: the target is then
    // destroyed); a slot in use is given the new target in place of its old one.
    int AddTarget(std::unique_ptr<CScanTarget> target, int position);
    void RemoveTarget(int index);
    void RemoveAllTargets();
    void RemoveAnimTargets(const CVtrAnim* anim);
    // The spoken name of the target in a slot (0: none); nothing for a free slot.
    void SetTargetName(int index, int32_t sound);

    void ScanTick();
    void SwitchPress();
    void DrawHighlight(CDibG& surface, const DirtyList& dirty);
    void InvalidateHighlight();
    void RestartScan();
    void Advance();
    // The numeric-pad minus (slower) and plus (faster) keys.
    void SlowDown();
    void SpeedUp();
    // Colour remap used for the highlight: 256 entries; empty drops it.
    void SetRemap(std::span<const uint8_t> table);

    int32_t Current() const { return current_; }
    int32_t Interval() const { return interval_; }
    void SetInterval(int32_t ms) { interval_ = ms; }
    bool Wrap() const { return wrap_ != 0; }
    void SetWrap(bool on) { wrap_ = on ? 1 : 0; }
    uint32_t LastStep() const { return lastStep_; }
    CSprite* Highlight() const { return highlight_; }
    const SlotTable<CScanTarget>& Targets() const { return targets_; }
    // The rectangle the highlight takes at the current target; empty when none shows.
    Rect HighlightRect() const;

private:
    // The first valid target of a pass; -1 when none.
    int FirstValid() const;
    // Moves current on from `from` (inclusive) to the first valid target.
    void SeekValid(int from);
    // Destroys a target taken out of the table, unless it is the one being activated.
    void Retire(std::unique_ptr<CScanTarget> target);
    // The highlight has come to the current target (or to none): its name is due.
    void Arrived();
    // True while the current target's name is due or being said: the scan holds.
    bool SayingName();
    void StopName();
    // The current target's place in the scan order, 1 for the first.
    int PlaceOfCurrent() const;
    // A press that counted, of switch 1 or 2.
    void Pressed(int which);
    // One step, with two switches: on to the next target, round to the first.
    void Step();
    // The pass ended: true when the scan stops here instead of starting again.
    bool StopsAfterPass();
    // The time the first target of a pass is held beyond the interval.
    uint32_t FirstHold() const;
    void DrawLarge(CDibG& surface, const Rect& r, const Rect& clip);
    // RestartScan without telling the trace.
    void RestartQuietly();

    IScanHost& host_;
    SlotTable<CScanTarget> targets_;
    int32_t scanning_ = 0;
    int32_t activating_ = 0;
    int32_t current_ = -1;
    int32_t interval_ = kInitialInterval;
    uint32_t lastStep_ = 0;
    std::unique_ptr<uint8_t[]> remap_;
    CSprite* highlight_ = nullptr;
    int32_t highlightDx_ = 0;
    int32_t highlightDy_ = 0;
    int32_t wrap_ = 1;
    int32_t accepting_ = 0;
    // The target whose Activate runs, and targets removed meanwhile that must
    // outlive it (a handler may clear the targets).
    CScanTarget* active_ = nullptr;
    std::vector<std::unique_ptr<CScanTarget>> retired_;
    // The current target's name: still to be said, and the voice saying it (0: none).
    bool namePending_ = false;
    int nameVoice_ = 0;
    // When a sound of the title's own was last heard playing.
    uint32_t otherSoundAt_ = 0;
    bool otherSoundHeard_ = false;
    ScanSettings settings_;
    SwitchTiming timing_;
    int passes_ = 0;  // full passes since the last press
    bool stopped_ = false;
    bool quiet_ = false;
};
