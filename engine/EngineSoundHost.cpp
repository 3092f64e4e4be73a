#include "engine/EngineSoundHost.h"

#include "engine/VtrEngine.h"

CResMgr* EngineSoundHost::SoundResMgr(int number) { return engine_.GetResMgr(number); }

bool EngineSoundHost::OpenModuleFile(int module) { return engine_.OpenResourceFile(module, false); }

void EngineSoundHost::CloseModuleFile(int module) { engine_.CloseResourceFile(module); }

std::string EngineSoundHost::PrefsFolder() { return engine_.SoundPrefsFolder(); }

int EngineSoundHost::MixerRate() { return engine_.GetMixerRate(); }

int EngineSoundHost::LegacyMixBufferSize() { return engine_.GetLegacyMixBufferSize(); }

VolumeSetting EngineSoundHost::Volume() { return engine_.SoundVolumePreference(); }

ISoundHost::Message EngineSoundHost::HandleOneMessage() {
    return handleOneMessage ? handleOneMessage() : Message::None;
}
