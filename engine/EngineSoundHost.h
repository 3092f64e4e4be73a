// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's side of the sound manager: resource files, the preference folder,
// the mixer's settings and the volume preference, and the message handling of
// play-and-wait.

#include <functional>
#include <string>

#include "sound/SoundManager.h"

class CVtrEngine;

class EngineSoundHost final : public ISoundHost {
public:
    explicit EngineSoundHost(CVtrEngine& engine) : engine_(engine) {}

    CResMgr* SoundResMgr(int number) override;
    bool OpenModuleFile(int module) override;
    void CloseModuleFile(int module) override;
    std::string PrefsFolder() override;
    int MixerRate() override;
    int LegacyMixBufferSize() override;
    VolumeSetting Volume() override;
    Message HandleOneMessage() override;
    void Rest() override;
    // Passed on to the caption band.
    void SoundStarted(int number, int voice) override;
    void SoundsStopping(int voice) override;

    // Play-and-wait's message handling: takes one waiting message of the
    // application, gives it to the normal handling (the engine's dispatchMessage)
    // and tells what it was. A test may put its own in place of the event queue.
    std::function<Message()> handleOneMessage;

private:
    CVtrEngine& engine_;
};
