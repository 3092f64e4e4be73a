// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plays a Score through FluidSynth and a General MIDI sound font, off line and
// deterministically (one synthesis thread, no audio device, a fresh synthesiser
// for every score), into mono samples.

#include <memory>
#include <string>
#include <vector>

#include "tools/databuilder/sound/MusicScore.h"

namespace databuilder {

// Where Debian's timgm6mb-soundfont puts its font.
inline constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

class MusicRenderer {
public:
    // Throws std::runtime_error when FluidSynth cannot start or the font cannot be read.
    explicit MusicRenderer(const std::string& soundFontPath, int sampleRate = 44100);
    ~MusicRenderer();
    MusicRenderer(const MusicRenderer&) = delete;
    MusicRenderer& operator=(const MusicRenderer&) = delete;

    int SampleRate() const { return sampleRate_; }

    // The score from silence to the end of its tail, mono, -1..1 (not normalised).
    std::vector<float> Render(const Score& score);

private:
    struct Synth;
    std::vector<float> Play(const Score& score);

    std::unique_ptr<Synth> synth_;  // never played in this process, only copied
    int sampleRate_;
};

}  // namespace databuilder
