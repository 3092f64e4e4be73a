// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lip sync for character B: the synthesiser's phonemes become mouth shapes, the
// shapes become a "CUE" table (i16 count, then per cue: i32 time in milliseconds,
// i32 reserved, i32 sprite number), and the last cue always shows the rest pose.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/databuilder/sound/SpeechSynth.h"

namespace databuilder {

enum class MouthShape { Rest, Closed, Open, Wide, Round, Teeth, Tongue };

// Character B's sprites, one per mouth shape (module-relative numbers).
inline constexpr int kRestPoseSprite = 800;
int MouthSprite(MouthShape shape);

// A phoneme that no mouth shape is given for: the build stops rather than guess.
class UnknownPhoneme : public std::runtime_error {
public:
    explicit UnknownPhoneme(std::string_view phoneme);
};

// The mouth for one of espeak's phoneme mnemonics; pauses ("_", "_:") are Rest.
// Throws UnknownPhoneme for a phoneme of none of the title's voices.
MouthShape MouthShapeOf(std::string_view phoneme);

struct Cue {
    int timeMs = 0;
    int sprite = 0;
};

// A shape held for less than this is merged into its neighbour: quicker changes
// only flicker at the title's frame rate.
inline constexpr int kShortestMouthMs = 50;

// Cues in strictly increasing time, all below lengthMs (which must be at least
// 1), ending with the rest pose. Throws UnknownPhoneme as MouthShapeOf does.
std::vector<Cue> MakeCues(std::span<const PhonemeEvent> phonemes, int lengthMs);

std::vector<uint8_t> EncodeCueTable(std::span<const Cue> cues);

}  // namespace databuilder
