#include "engine/EngineState.h"

#include "graphics/DirtyList.h"
#include "graphics/PaletteItem.h"
#include "sprites/core/AnimSound.h"

EngineDisplay::EngineDisplay(IStaticHost* staticHost) : backdrop(staticHost) {}

EngineDisplay::~EngineDisplay() = default;

EngineAudio::EngineAudio(ISoundHost& host, SoundMixer& mixer, const MixerServices& services)
    : sound(host, mixer, services) {}

EngineAudio::~EngineAudio() = default;
