// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/speech/Speech.h"

#include <algorithm>

#include "base/ByteOrder.h"

namespace {

constexpr size_t kCueHeaderSize = 2;
constexpr size_t kCueRecordSize = 12;

// The sounds of the list up to its 0 entry.
std::span<const int16_t> UpToTerminator(std::span<const int16_t> sounds) {
    for (size_t i = 0; i < sounds.size(); ++i) {
        if (sounds[i] == 0) return sounds.first(i);
    }
    return sounds;
}

// The check subtracts and reads the difference as signed, so it still holds when the 32-bit tick
// count wraps: start 0xFFFFFFF0 plus 0x20 ticks gives 0x10, and at now 0x12 the difference is 2,
// so the cue is due.
bool Due(uint32_t start, int32_t ticks, uint32_t now) {
    uint32_t at = start + static_cast<uint32_t>(ticks);
    return static_cast<int32_t>(now - at) >= 0;
}

}  // namespace

std::vector<Cue> ParseCueItem(std::span<const uint8_t> item) {
    std::vector<Cue> cues;
    if (item.size() < kCueHeaderSize) return cues;
    int count = le::S16(item, 0);
    if (count <= 0) return cues;
    // Only whole records are read: a 30-byte item holds (30 - 2) / 12 = 2 records, so a count of 5
    // reads 2.
    size_t whole = (item.size() - kCueHeaderSize) / kCueRecordSize;
    size_t n = std::min(static_cast<size_t>(count), whole);
    cues.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t at = kCueHeaderSize + i * kCueRecordSize;
        // The time is widened to 64 bits so that ms x 60 cannot overflow; 1000 ms gives 60 ticks
        // and 25 ms gives 1500 / 1000 = 1.
        int64_t ms = le::S32(item, at);
        Cue cue;
        cue.ticks = static_cast<int32_t>(ms * 60 / 1000);
        // The record's second 4-byte field, at offset 8, holds the sprite number, and only its low
        // 16 bits are kept.
        cue.sprite = static_cast<int16_t>(le::U32(item, at + 8) & 0xFFFF);
        cues.push_back(cue);
    }
    return cues;
}

int16_t Speak(ISpeechHost& host, CVtrAnim* anim, bool interruptible, bool removeClick, int* channelOut,
              std::span<const int16_t> sounds) {
    const std::span<const int16_t> list = UpToTerminator(sounds);
    // A leading -1 marks the list as one continuous utterance, and sound playing then starts at
    // index 1.
    const bool continuous = !list.empty() && list[0] == -1;
    const size_t first = continuous ? 1 : 0;

    if (!interruptible) host.BeginBusy();
    for (size_t i = first; i < list.size(); ++i) host.PreloadSound(list[i]);
    while (host.AnySoundPlaying()) host.Rest();
    host.DiscardInput();

    std::vector<Cue> cues;
    bool haveTable = false;
    size_t nextCue = 0;
    uint32_t start = 0;
    bool interrupted = false;
    auto loadTable = [&](int number) {
        cues.clear();
        haveTable = host.LoadCues(number, cues);
        if (!haveTable) cues.clear();
    };

    for (size_t i = first; i < list.size() && !interrupted; ++i) {
        const int sound = list[i];
        // In a continuous list only the first real sound loads a cue table and sets the start
        // time, so the cues of later sounds keep counting from that first start.
        if (!continuous || i == first) {
            loadTable(sound);
            for (const Cue& cue : cues) host.PreloadSprite(cue.sprite);
            nextCue = 0;
            start = host.EngineTicks();
        }
        const int voice = host.PlaySound(sound);
        if (channelOut) *channelOut = voice;
        // When the program is already closing, the sound has been started but its wait loop is
        // skipped.
        interrupted = host.Closing();
        // A sound that could not be played has no voice: its loop ends at once.
        while (!interrupted && voice > 0 && host.IsPlaying(voice)) {
            if (interruptible && host.PeekClick(removeClick)) {
                host.StopAllSounds();
                interrupted = true;
                break;
            }
            if (host.DispatchWindowMessage()) {
                interrupted = true;
                break;
            }
            // At most one cue is applied per pass, so cues that fell behind catch up one pass at a
            // time.
            if (nextCue < cues.size() && Due(start, cues[nextCue].ticks, host.EngineTicks())) {
                host.SetSprite(anim, cues[nextCue].sprite);
                ++nextCue;
            }
            host.AnimateAndFlush();
            host.Tick();
            host.ScanTick();
            host.Rest();
        }
        const bool listEnded = i + 1 >= list.size();
        // Each separate sound, and a continuous list only at its end or when cut short, ends with
        // the animation skipped, set to its rest pose and waited out.
        if (!continuous || listEnded || interrupted) {
            host.Skip(anim);
            // Cut short with sounds unsaid: end in the pose that closes the whole speech.
            if (!continuous && interrupted && !listEnded) loadTable(list.back());
            if (haveTable && !cues.empty()) host.SetSprite(anim, cues.back().sprite);
            cues.clear();
            haveTable = false;
            host.WaitDone(anim);
        }
    }
    if (!interruptible) host.EndBusy();
    return interrupted ? 1 : 0;
}
