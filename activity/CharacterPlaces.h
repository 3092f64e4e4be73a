// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the characters stand and what they show: character A has a place in each
// walk, character B and the sidekick stand beside it in guided walk only.

#include <cstdint>

struct CharacterPlace {
    int16_t sprite, x, y;
};

namespace character_place {

inline constexpr CharacterPlace kAFree{819, 23, 346};
inline constexpr CharacterPlace kAGuided{820, 511, 397};
inline constexpr CharacterPlace kB{800, 482, 357};
// The sidekick shows no picture at rest; its place serves the fidget and the reward.
inline constexpr int16_t kSidekickX = 503, kSidekickY = 357;

}  // namespace character_place
