// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/EngineState.h"

#include "graphics/DibG.h"
#include "graphics/DirtyList.h"
#include "graphics/PaletteItem.h"
#include "sprites/core/AnimSound.h"

// Both surfaces are made here, so they exist from construction on. The backdrop static is given
// the host it gets its pictures through.
EngineDisplay::EngineDisplay(IStaticHost* staticHost)
    : workSurface(std::make_unique<CDibG>()), backdropSurface(std::make_unique<CDibG>()), backdrop(staticHost) {}

EngineDisplay::~EngineDisplay() = default;

// The sound manager is built from the host, mixer and services passed in; animSound stays empty.
EngineAudio::EngineAudio(ISoundHost& host, SoundMixer& mixer, const MixerServices& services)
    : sound(host, mixer, services) {}

EngineAudio::~EngineAudio() = default;
