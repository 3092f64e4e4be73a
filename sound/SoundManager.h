// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SoundManager: turns sound numbers into audible samples. It finds the "SND" item
// of a number through the module's resource file, decodes it once into blocks,
// keeps it in a cache until the next stop-all, and queues its blocks on a voice of
// the mixer. A negative number plays the same sound backwards (cached apart).
//
// Voices are numbered 1..8 here (0 means none); the mixer's are 0..7.
// Thread: the user-interface thread only. The mixer serialises itself against its
// pump thread; cached sounds are freed only after the mixer has stopped every voice.
// Order: Open (after the preferences are loaded) -> Play, Preload, IsPlaying, Stop*,
// Activate -> destruction (stops and frees everything, closes the mixer's device and
// detaches it from the platform).

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "sound/SndDecoder.h"
#include "sound/SoundMixer.h"

class CResMgr;

// The volume the user chose: applied at Open when custom is set.
struct VolumeSetting {
    bool custom = false;
    int32_t percent = 0;
};

// What the sound manager needs of the engine.
class ISoundHost {
public:
    virtual ~ISoundHost() = default;
    // The resource manager of the module whose file holds this absolute number.
    virtual CResMgr* SoundResMgr(int number) = 0;
    virtual bool OpenModuleFile(int module) = 0;
    virtual void CloseModuleFile(int module) = 0;
    // The user's preference folder, ending with '/'; empty when unknown.
    virtual std::string PrefsFolder() = 0;
    virtual int MixerRate() = 0;
    virtual int LegacyMixBufferSize() = 0;
    virtual VolumeSetting Volume() = 0;
    // Takes one waiting message of the application, if any, and gives it to the
    // normal handling. Answers whether one was taken and whether it was a left
    // button press or a key press.
    enum class Message { None, Other, ClickOrKey };
    virtual Message HandleOneMessage() = 0;
    // The end of one pass of play-and-wait's loop (the engine sleeps a millisecond).
    virtual void Rest() {}
    // Told of every sound started (its absolute number as played, negative for
    // backwards, and the voice Play answers: 1..8, -1 while sound is off), and of
    // every stop before it happens (voice 1..8, or -1 for all), so that what the
    // engine shows with a sound (its caption) can follow it.
    virtual void SoundStarted(int /*number*/, int /*voice*/) {}
    virtual void SoundsStopping(int /*voice*/) {}
};

// The volume percentage as a device volume: (p / 100) × 65535, truncated, in both halves.
uint32_t DeviceVolumeFromPercent(int32_t percent);

struct LoadedSound {
    int16_t number = 0;  // as requested: negative for the reversed form
    SoundBlocks blocks;  // in play order
    uint32_t length = 0;
    uint16_t discardOnStop = 1;
};

class SoundManager {
public:
    SoundManager(ISoundHost& host, SoundMixer& mixer, const MixerServices& services);
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    bool Open();
    void Activate(bool active);
    void Pump();
    // The cached or newly decoded sound for an absolute number (negative: backwards).
    const LoadedSound* Load(int number);
    // Voice used (1..8), or -1 when disabled.
    int Play(int number, int voice);
    bool IsPlaying(int voice);
    void StopVoice(int voice);
    void StopAll();
    void StopAndFreeAll();
    void PlayAndWait(int number, int32_t percent);
    bool OutputHasVolumeControl();
    // The exclamation beep: a short tone on a free voice; while one is still
    // sounding, another beep adds nothing.
    void Beep();

    bool Enabled() const { return enabled_ != 0; }
    size_t CachedCount() const { return cache_.size(); }
    SoundMixer& Mixer() { return mixer_; }

private:
    // Play without telling the host.
    int Start(int number, int voice);
    void FreeAll(bool onlyDiscardable);

    ISoundHost& host_;
    SoundMixer& mixer_;
    MixerServices services_;
    int32_t enabled_ = 0;
    std::list<std::unique_ptr<LoadedSound>> cache_;
    std::vector<uint8_t> beepTone_;  // made at the first beep; the mixer plays from it
    int beepVoice_ = -1;
};
