// SPDX-License-Identifier: GPL-3.0-or-later
// Characters A and B and the dog that sits in the characters' corner, with the
// scripts the activity runs on them. Every script ends with its character in the
// pose and place the activity leaves it in: A at (511, 397) with sprite 820, B at
// (482, 357) with sprite 800, the dog with no sprite (the backdrop shows it).

#include <array>
#include <string_view>

#include "tools/databuilder/AniScript.h"
#include "tools/databuilder/CharacterScripts.h"
#include "tools/databuilder/PlacedArt.h"
#include "tools/databuilder/Producers.h"
#include "tools/databuilder/SvgRenderer.h"

namespace databuilder {

namespace {

struct Frame {
    std::string_view element;
    int sprite;
    ScenePoint at;  // where the activity or a script puts the animation
};

constexpr std::array<Frame, 25> kFrames = {{
    {"a-free", kAFree, kAFreeAt},        {"a-guided", kAGuided, kAGuidedAt},
    {"a-think", kAThink, kAGuidedAt},    {"a-thumbs", kAThumbs, kAGuidedAt},
    {"a-wave1", kAWave1, kAGuidedAt},    {"a-wave2", kAWave2, kAGuidedAt},
    {"a-point", kAPoint, kAPointAt},     {"a-point-high", kAPointHigh, kAPointAt},
    {"a-jump", kAJump, kAGuidedAt},      {"a-cheer", kACheer, kAGuidedAt},
    {"a-clap", kAClap, kAGuidedAt},      {"b-rest", kBRest, kBAt},
    {"b-closed", kBRest + 1, kBAt},      {"b-open", kBRest + 2, kBAt},
    {"b-wide", kBRest + 3, kBAt},        {"b-round", kBRest + 4, kBAt},
    {"b-teeth", kBRest + 5, kBAt},       {"b-tongue", kBRest + 6, kBAt},
    {"b-cheer", kBCheer, kBAt},          {"b-wave", kBWave, kBAt},
    {"b-point", kBPoint, kBAt},          {"dog-blink", kDogBlink, kDogAt},
    {"dog-happy", kDogHappy, kDogAt},    {"dog-look", kDogLook, kDogAt},
    {"dog-ears", kDogEars, kDogAt},
}};

}  // namespace

void AddCharacters(BuildContext& context, ModuleData& module4) {
    SvgDocument characters(context.ContentPath("art/characters.svg"));
    for (const Frame& f : kFrames) {
        AddPlacedPicture(module4, characters, f.element, f.sprite, f.at.x, f.at.y);
    }
    for (const NumberedScript& s : CharacterScripts()) module4.AddItem("ANI", s.number, s.script.Bytes());
}

}  // namespace databuilder
