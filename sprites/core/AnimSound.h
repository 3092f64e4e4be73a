// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound calls that animation instructions make, as the engine's sound calls
// offer them: voices (handles) 1..8, -1 meaning every voice or any voice. The
// animation list holds one; until the sound manager is part of the engine it is
// SilentAnimSound, under which nothing plays and no voice is ever busy.
//
// Called on the user-interface thread only, from Resolve (Preload) and Step.

class IAnimSound {
public:
    virtual ~IAnimSound() = default;
    // Plays an absolute sound number (negative: backwards) on voice 1..8, or on
    // any free voice for another value. Answers the voice used, -1 when none.
    virtual int Play(int number, int voice) = 0;
    // Stops voice 1..8, or every voice for -1; 0 does nothing.
    virtual void Stop(int voice) = 0;
    // Voice 1..8 busy, or any voice busy for -1; other handles are idle.
    virtual bool IsPlaying(int voice) = 0;
    virtual void Preload(int number) = 0;
    // The sound manager's service call, made before every instruction.
    virtual void Service() = 0;
};

class SilentAnimSound final : public IAnimSound {
public:
    int Play(int, int) override { return -1; }
    void Stop(int) override {}
    bool IsPlaying(int) override { return false; }
    void Preload(int) override {}
    void Service() override {}
};
