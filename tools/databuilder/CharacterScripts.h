// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sprite numbers, places and "ANI" scripts of the characters (module 4,
// module-relative).

#include <vector>

#include "tools/databuilder/AniScript.h"
#include "tools/databuilder/SceneLayout.h"

namespace databuilder {

// Character A: free walk at the lower left, guided walk in the characters' corner.
inline constexpr int kAFree = 819;
inline constexpr int kAGuided = 820;
inline constexpr int kAThink = 821;
inline constexpr int kAThumbs = 822;
inline constexpr int kAWave1 = 823;
inline constexpr int kAWave2 = 824;
inline constexpr int kAPoint = 825;  // while a route is told, at kAPointAt
inline constexpr int kAPointHigh = 826;
inline constexpr int kAJump = 827;
inline constexpr int kACheer = 828;
inline constexpr int kAClap = 829;
inline constexpr ScenePoint kAFreeAt{23, 346};
inline constexpr ScenePoint kAGuidedAt{511, 397};
inline constexpr ScenePoint kAPointAt{485, 397};

// Character B: rest pose 800, mouth shapes 801..806 (closed m/b/p, open a, wide
// e/i, round o/u/w, teeth f/v, tongue l/t/d/n/s/th), and three gestures.
inline constexpr int kBRest = 800;
inline constexpr int kBCheer = 807;
inline constexpr int kBWave = 808;
inline constexpr int kBPoint = 809;
inline constexpr ScenePoint kBAt{482, 357};

// The dog: the backdrop of guided walk shows it sitting; these are drawn over it.
inline constexpr int kDogBlink = 810;  // its fidget
inline constexpr int kDogHappy = 811;  // while a solved puzzle is rewarded
inline constexpr int kDogLook = 812;
inline constexpr int kDogEars = 813;
inline constexpr ScenePoint kDogAt{503, 357};

// Signals that character B's speech sends while a clue is told.
inline constexpr int kSignalClueEnds = 32;      // before the goal's name or the route's last line
inline constexpr int kSignalClueEndsDog = 33;   // the same moment, for the dog
inline constexpr int kSignalFirstDirection = 34;

struct NumberedScript {
    int number;
    AniScript script;
};

// Scripts 801..803 (clues), 920..925 (A's praise), 930..935 (B's praise), 940..943
// (A's idle prompts; 942 also greets at the start of guided walk) and 945..948 (B's
// idle prompts: each says its nudge, sound 945..948, with a moving mouth).
std::vector<NumberedScript> CharacterScripts();

}  // namespace databuilder
