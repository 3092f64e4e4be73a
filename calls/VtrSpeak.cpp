// SPDX-License-Identifier: GPL-3.0-or-later
// VtrSpeak: lip-synchronised speech over the engine's sound, animation and frame work.

#include "engine/VtrEngine.h"
#include "platform/events/Events.h"
#include "platform/Platform.h"
#include "resources/TagCode.h"
#include "sprites/speech/Speech.h"
#include "sprites/scan/SwitchScan.h"
#include "calls/VtrCalls.h"

namespace {

// EngineSpeechHost adapts the engine to ISpeechHost for one VtrSpeak call: each override forwards
// to the engine, its platform event queue or the Vtr sprite and animation calls, and the host
// keeps only a reference to the engine.
class EngineSpeechHost final : public ISpeechHost {
public:
    explicit EngineSpeechHost(CVtrEngine& engine) : e_(engine) {}

    void BeginBusy() override { e_.BeginBusy(); }
    void EndBusy() override { e_.EndBusy(); }
    void PreloadSound(int number) override { e_.PreloadSound(number); }
    bool AnySoundPlaying() override { return e_.IsSoundPlaying(-1); }
    void DiscardInput() override { e_.Platform().events->Discard(platform::kInputEvents); }
    // Answers false and leaves cues untouched when the sound has no CUE item; otherwise cues is
    // replaced by the parsed item. The loaded data is freed straight after parsing, so the span is
    // only valid inside ParseCueItem.
    bool LoadCues(int soundNumber, std::vector<Cue>& cues) override {
        uint32_t size = 0;
        uint8_t* item = VtrLoadData(TagCode("CUE"), static_cast<int16_t>(soundNumber), &size);
        if (!item) return false;
        cues = ParseCueItem(std::span<const uint8_t>(item, size));
        VtrFreeData(item);
        return true;
    }
    void PreloadSprite(int number) override { VtrPreloadSprite(static_cast<int16_t>(number)); }
    uint32_t EngineTicks() override { return e_.EngineTicks(); }
    int PlaySound(int number) override { return e_.PlaySound(number); }
    bool IsPlaying(int voice) override { return e_.IsSoundPlaying(voice); }
    void StopAllSounds() override { e_.StopAllSounds(); }
    // With remove false this only peeks, leaving the queue as it is. With remove true it takes one
    // MouseDown and, if one is queued, a MouseUp, and answers whether a MouseDown was there.
    bool PeekClick(bool remove) override {
        platform::IEventQueue& events = *e_.Platform().events;
        const uint32_t down = platform::KindOf(platform::EventType::MouseDown);
        if (!remove) return events.Peek(down).has_value();
        if (!events.Remove(down)) return false;
        // The button's release belongs to the click that was taken.
        events.Remove(platform::KindOf(platform::EventType::MouseUp));
        return true;
    }
    // Takes at most one window message per call, looking in the order Close, FocusGained,
    // FocusLost, Activate. The first one found is removed and handed to dispatchMessage; with no
    // dispatcher it is dropped, but the answer is still true. Answers false when none of these is
    // queued.
    bool DispatchWindowMessage() override {
        using platform::EventType;
        for (EventType kind : {EventType::Close, EventType::FocusGained, EventType::FocusLost, EventType::Activate}) {
            auto message = e_.Platform().events->Remove(platform::KindOf(kind));
            if (!message) continue;
            if (e_.dispatchMessage) e_.dispatchMessage(*message);
            return true;
        }
        return false;
    }
    bool Closing() override { return e_.closeRequested; }
    void SetSprite(CVtrAnim* anim, int number) override { VtrAnimSetSprite(anim, static_cast<int16_t>(number)); }
    void AnimateAndFlush() override { e_.AnimateAndFlush(); }
    void Tick() override { e_.RunTickHandler(); }
    void Rest() override { e_.Rest(); }
    // The scanner is advanced only when one exists and it is scanning, so the speech loop can call
    // this on every pass.
    void ScanTick() override {
        if (e_.input.scanner && e_.input.scanner->IsScanning()) e_.input.scanner->ScanTick();
    }
    void Skip(CVtrAnim* anim) override { VtrAnimSkip(anim); }
    void WaitDone(CVtrAnim* anim) override { VtrAnimWaitDone(anim); }

private:
    CVtrEngine& e_;
};

}  // namespace

// sounds is a list of sound numbers ended by 0, and the 0 itself is not passed on: {12, 40, 0}
// gives a span of two. A null list answers 0 without speaking. Non-zero flags count as true, and
// the answer is whatever Speak returns.
int16_t VtrSpeak(CVtrAnim* anim, int16_t interruptible, int16_t removeClick, int* channelOut,
                 const int16_t* sounds) {
    if (!sounds) return 0;
    size_t count = 0;
    while (sounds[count] != 0) ++count;
    // theEngine is dereferenced here, so it must be set before any speech is started.
    EngineSpeechHost host(*theEngine);
    return Speak(host, anim, interruptible != 0, removeClick != 0, channelOut,
                 std::span<const int16_t>(sounds, count));
}
