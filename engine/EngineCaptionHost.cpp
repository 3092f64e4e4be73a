// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/EngineCaptionHost.h"

#include "engine/Preferences.h"
#include "engine/VtrEngine.h"
#include "text/CaptionItem.h"
#include "text/Text.h"

namespace {
// Looked up by name once, at compile time.
constexpr const StoredOption& kCaptions = StoredOptionNamed("captions");
}  // namespace

bool EngineCaptionHost::CaptionsOn() {
    return StoredOptionOn(engine_, kCaptions) || engine_.HasSwitch(kCaptionsSwitch);
}

// Nullopt when no resource manager serves the number.
std::optional<std::string> EngineCaptionHost::Caption(int number) {
    CResMgr* files = engine_.GetResMgr(number);
    if (!files) return std::nullopt;
    return ReadCaptionItem(*files, number);
}

bool EngineCaptionHost::VoicePlaying(int voice) { return engine_.audio.sound.IsPlaying(voice); }

// Sound length in 60ths of a second: length × 60 / rate. Length 22050 at rate 22050 gives 60. The
// product is widened to 64 bits so it cannot overflow. A disabled sound manager, an unloadable
// sound or a rate of zero or below gives 0.
uint32_t EngineCaptionHost::SoundTicks(int number) {
    const LoadedSound* sound = engine_.audio.sound.Enabled() ? engine_.audio.sound.Load(number) : nullptr;
    const int rate = engine_.GetMixerRate();
    if (!sound || rate <= 0) return 0;
    return static_cast<uint32_t>(uint64_t{sound->length} * 60 / static_cast<uint32_t>(rate));
}

uint32_t EngineCaptionHost::Ticks() { return engine_.EngineTicks(); }

TextContext EngineCaptionHost::TextContextNow() { return engine_.MakeTextContext(); }

void EngineCaptionHost::Invalidate(const Rect& r) { engine_.Invalidate(&r); }

// Passed on only when the engine has a captionShown callback.
void EngineCaptionHost::Shown(int number, const std::string& text) {
    if (engine_.captionShown) engine_.captionShown(number, text);
}
