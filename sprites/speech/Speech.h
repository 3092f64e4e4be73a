// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lip-synchronised speech: a talking animation plays a list of sounds one after
// another and, while each plays, shows the mouth sprites of the sound's "CUE"
// table at the listed moments. The last cue's sprite is the rest pose shown when
// the speech ends.
//
// "CUE" item (little-endian): a signed 16-bit count n, then n records of 12 bytes:
// time (signed 32, ms from the start of the sound), 4 reserved bytes, sprite
// number (32 bits, module-relative, the low 16 bits used). Cues are in time order.
//
// Sound list: 16-bit sound numbers ending with 0. A first entry of -1 makes the
// list one continuous utterance timed by the cue table of its first real sound.
//
// User-interface thread only. Speak blocks until the speech is over; it keeps the
// frame work going and pumps only the four window messages the host names.

#include <cstdint>
#include <span>
#include <vector>

class CVtrAnim;

struct Cue {
    int32_t ticks = 0;     // from the start of the sound, 1/60 s
    int16_t sprite = 0;    // module-relative sprite number
    friend bool operator==(const Cue&, const Cue&) = default;
};

// The cues of a "CUE" item, times converted to ticks (ms x 60 / 1000, truncated
// toward zero). A count larger than the item holds reads only the whole records
// present; a negative count reads none.
std::vector<Cue> ParseCueItem(std::span<const uint8_t> item);

// What speech needs of the engine. Numbers are as listed (module-relative).
class ISpeechHost {
public:
    virtual ~ISpeechHost() = default;
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
    virtual void PreloadSound(int number) = 0;
    // Any voice busy; the query services the mixer.
    virtual bool AnySoundPlaying() = 0;
    virtual void DiscardInput() = 0;
    // The sound's "CUE" item; false when there is none.
    virtual bool LoadCues(int soundNumber, std::vector<Cue>& cues) = 0;
    virtual void PreloadSprite(int number) = 0;
    virtual uint32_t EngineTicks() = 0;
    // Plays on a free voice; answers the voice (1..8), or -1 when nothing plays.
    virtual int PlaySound(int number) = 0;
    virtual bool IsPlaying(int voice) = 0;
    virtual void StopAllSounds() = 0;
    // Whether a left-button-down is pending, taken out of the queue with remove set.
    virtual bool PeekClick(bool remove) = 0;
    // Takes one pending close request, focus change or activation message (in
    // that order of kinds) and dispatches it; false when none was pending.
    virtual bool DispatchWindowMessage() = 0;
    // Whether the program is closing (a close request came earlier in the handler
    // that speaks): every later speech is cut short at once, as by a click.
    virtual bool Closing() { return false; }
    // Appends an AI_SET_SPRITE of the number to the animation.
    virtual void SetSprite(CVtrAnim* anim, int number) = 0;
    virtual void AnimateAndFlush() = 0;
    // The module's Tick handler when the engine tick has advanced (never re-entered).
    virtual void Tick() = 0;
    // The scanner's tick while scanning is on.
    virtual void ScanTick() = 0;
    // The end of one pass of a waiting loop (the engine sleeps a millisecond).
    virtual void Rest() {}
    virtual void Skip(CVtrAnim* anim) = 0;
    // Animates and flushes until the animation has finished.
    virtual void WaitDone(CVtrAnim* anim) = 0;
};

// Speaks the list (up to its 0 entry or its end). channelOut, when not null,
// receives the voice of each sound as it starts. Answers 1 when a click, a
// window message or the program closing cut the speech short, else 0.
int16_t Speak(ISpeechHost& host, CVtrAnim* anim, bool interruptible, bool removeClick, int* channelOut,
              std::span<const int16_t> sounds);
