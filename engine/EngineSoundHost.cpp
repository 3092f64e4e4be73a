// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/EngineSoundHost.h"

#include "engine/CaptionBand.h"
#include "engine/VtrEngine.h"
#include "platform/Platform.h"

CResMgr* EngineSoundHost::SoundResMgr(int number) { return engine_.GetResMgr(number); }

// The engine opens the module's resource file with false as its second argument.
bool EngineSoundHost::OpenModuleFile(int module) { return engine_.OpenResourceFile(module, false); }

void EngineSoundHost::CloseModuleFile(int module) { engine_.CloseResourceFile(module); }

std::string EngineSoundHost::PrefsFolder() { return engine_.SoundPrefsFolder(); }

int EngineSoundHost::MixerRate() { return engine_.GetMixerRate(); }

int EngineSoundHost::LegacyMixBufferSize() { return engine_.GetLegacyMixBufferSize(); }

VolumeSetting EngineSoundHost::Volume() { return engine_.SoundVolumePreference(); }

void EngineSoundHost::Rest() { engine_.Rest(); }

// One waiting message goes to the program's normal handling; a left press or a
// key press also ends the wait it came in.
ISoundHost::Message EngineSoundHost::HandleOneMessage() {
    // When a test installs its own handler, it replaces the queue entirely: nothing is dispatched
    // here.
    if (handleOneMessage) return handleOneMessage();
    platform::IEventQueue* events = engine_.Platform().events.get();
    if (!events) return Message::None;
    // Any type of event is taken; an empty queue gives None.
    auto message = events->Remove(platform::kAllEvents);
    if (!message) return Message::None;
    // Dispatched before it is classified, so the press that ends the wait is still handled
    // normally.
    if (engine_.dispatchMessage) engine_.dispatchMessage(*message);
    // Mouse down, double-click and key down end the wait; any other event, mouse up included, does
    // not.
    switch (message->type) {
        case platform::EventType::MouseDown:
        case platform::EventType::MouseDoubleClick:
        case platform::EventType::KeyDown:
            return Message::ClickOrKey;
        default:
            return Message::Other;
    }
}

// Lets the caption band follow which sound each voice is playing.
void EngineSoundHost::SoundStarted(int number, int voice) { engine_.captions->SoundStarted(number, voice); }

void EngineSoundHost::SoundsStopping(int voice) { engine_.captions->SoundsStopping(voice); }
