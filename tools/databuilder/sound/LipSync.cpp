// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/sound/LipSync.h"

#include <algorithm>
#include <array>

#include "base/ByteOrder.h"

namespace databuilder {

namespace {

bool StartsWithAny(std::string_view name, std::initializer_list<std::string_view> starts) {
    return std::any_of(starts.begin(), starts.end(), [&](std::string_view s) { return name.starts_with(s); });
}

bool IsAny(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Which of two shapes wins when they come too close together: lips that close
// or open wide are what a viewer notices.
int Weight(MouthShape shape) {
    switch (shape) {
        case MouthShape::Closed: return 3;
        case MouthShape::Open:
        case MouthShape::Round:
        case MouthShape::Wide: return 2;
        case MouthShape::Rest: return 1;
        case MouthShape::Teeth:
        case MouthShape::Tongue: return 0;
    }
    return 0;
}

// The shapes in order of their sprites.
constexpr std::array kShapeSprites = {
    std::pair{MouthShape::Rest, kRestPoseSprite}, std::pair{MouthShape::Closed, 801},
    std::pair{MouthShape::Open, 802},             std::pair{MouthShape::Wide, 803},
    std::pair{MouthShape::Round, 804},            std::pair{MouthShape::Teeth, 805},
    std::pair{MouthShape::Tongue, 806},
};

MouthShape ShapeOfSprite(int sprite) {
    for (auto [shape, s] : kShapeSprites) {
        if (s == sprite) return shape;
    }
    return MouthShape::Rest;
}

}  // namespace

int MouthSprite(MouthShape shape) {
    for (auto [s, sprite] : kShapeSprites) {
        if (s == shape) return sprite;
    }
    return kRestPoseSprite;
}

namespace {

// Every phoneme the title's voices speak (espeak-ng's mnemonics, as its phoneme
// events name them), in every language of the title. A phoneme not listed stops
// the build: a new language or voice brings its phonemes here, each with its mouth.
constexpr std::string_view kKnownPhonemes[] = {
    // English
    "0", "3", "3:", ";", "@", "@2", "@L", "A@", "D", "E", "I", "I2", "N", "O2", "O:", "O@", "S", "T", "U", "U@", "V",
    "a", "a#", "aI", "aU", "b", "d", "dZ", "e@", "eI", "f", "g", "h", "i", "i:", "i@3", "j", "k", "l", "m", "n", "o@",
    "oU", "p", "r", "r-", "s", "t", "t#", "t2", "tS", "u:", "v", "w", "z",
    // French
    "@-", "A~", "E~", "O", "O~", "W~", "Y", "Z", "a-", "e", "e-", "o", "u", "y", "y-", "z2",
    // German
    "A", "A:", "C", "E:", "OY", "R", "UR", "Y:", "e:", "o:", "pF", "ts", "x", "y:",
    // Spanish
    "**", "B", "J^", "Q", "R2", "l^", "n^", "oI",
    // Italian
    "*", "dz", "ss",
    // Dutch
    "!", "8", "EI", "VU", "Wy", "a:", "v#",
};

// Where a language's phoneme needs another mouth than the rule below gives it:
// the rounded front vowels (French "u", German "ü", "ö") round the lips, German
// "pf" closes them, "z" (ts) and the ich-sound spread them. The Spanish "b" between
// vowels (B) nearly closes the lips; the tapped and trilled r, the palatal l and n
// and the Italian "z" and long "s" are made with the tongue tip; the Spanish "y" and
// soft "g" (J^, Q) spread the lips; Dutch "u" and "ui" round them, Dutch "w" (v#)
// touches the lip to the teeth, and its unreleased final "t" (!) is the tongue's.
struct ShapeOverride {
    std::string_view phoneme;
    MouthShape shape;
};
constexpr ShapeOverride kOverrides[] = {
    {"y", MouthShape::Round},  {"y-", MouthShape::Round}, {"y:", MouthShape::Round},   {"Y", MouthShape::Round},
    {"Y:", MouthShape::Round}, {"W~", MouthShape::Round}, {"OY", MouthShape::Round},   {"pF", MouthShape::Closed},
    {"ts", MouthShape::Tongue}, {"z2", MouthShape::Tongue}, {"C", MouthShape::Wide},
    {"B", MouthShape::Closed},  {"**", MouthShape::Tongue}, {"*", MouthShape::Tongue},   {"R2", MouthShape::Tongue},
    {"l^", MouthShape::Tongue}, {"n^", MouthShape::Tongue}, {"dz", MouthShape::Tongue},  {"ss", MouthShape::Tongue},
    {"!", MouthShape::Tongue},  {"J^", MouthShape::Wide},   {"Q", MouthShape::Wide},     {"8", MouthShape::Round},
    {"Wy", MouthShape::Round},  {"v#", MouthShape::Teeth},
};

bool Known(std::string_view p) {
    return std::find(std::begin(kKnownPhonemes), std::end(kKnownPhonemes), p) != std::end(kKnownPhonemes);
}

}  // namespace

MouthShape MouthShapeOf(std::string_view p) {
    if (p.empty() || p.starts_with('_')) return MouthShape::Rest;
    if (!Known(p)) throw UnknownPhoneme(p);
    for (const ShapeOverride& o : kOverrides) {
        if (o.phoneme == p) return o.shape;
    }
    if (IsAny(p, {"m", "b", "p"})) return MouthShape::Closed;
    if (IsAny(p, {"f", "v"})) return MouthShape::Teeth;
    if (IsAny(p, {"tS", "dZ", "S", "Z", "w"})) return MouthShape::Round;
    if (IsAny(p, {"l", "t", "d", "n", "s", "z", "T", "D", "t#", "d#", "@L"})) return MouthShape::Tongue;
    if (StartsWithAny(p, {"o", "O", "u", "U", "0"})) return MouthShape::Round;
    if (StartsWithAny(p, {"e", "E", "i", "I", "j", "k", "g", "N", "h", "r"})) return MouthShape::Wide;
    return MouthShape::Open;
}

UnknownPhoneme::UnknownPhoneme(std::string_view phoneme)
    : std::runtime_error("espeak-ng's phoneme \"" + std::string(phoneme) +
                         "\" has no mouth shape (add it to tools/databuilder/sound/LipSync.cpp)") {}

std::vector<Cue> MakeCues(std::span<const PhonemeEvent> phonemes, int lengthMs) {
    std::vector<Cue> cues;
    for (const PhonemeEvent& event : phonemes) {
        const int time = std::clamp(event.timeMs, 0, lengthMs - 1);
        const int sprite = MouthSprite(MouthShapeOf(event.name));
        if (!cues.empty() && cues.back().sprite == sprite) continue;
        if (!cues.empty() && time - cues.back().timeMs < kShortestMouthMs) {
            // Too soon after the last change: the heavier shape takes that slot.
            if (Weight(ShapeOfSprite(sprite)) > Weight(ShapeOfSprite(cues.back().sprite))) {
                cues.back().sprite = sprite;
                if (cues.size() > 1 && cues[cues.size() - 2].sprite == sprite) cues.pop_back();
            }
            continue;
        }
        cues.push_back({time, sprite});
    }
    // The rest pose closes the line, at the end of the last sound at the latest.
    const int end = lengthMs - 1;
    if (cues.empty() || cues.back().timeMs < end) {
        if (cues.empty() || cues.back().sprite != kRestPoseSprite) cues.push_back({end, kRestPoseSprite});
    } else {
        cues.back().sprite = kRestPoseSprite;
        if (cues.size() > 1 && cues[cues.size() - 2].sprite == kRestPoseSprite) cues.pop_back();
    }
    return cues;
}

std::vector<uint8_t> EncodeCueTable(std::span<const Cue> cues) {
    std::vector<uint8_t> out;
    le::AppendS16(out, static_cast<int16_t>(cues.size()));
    for (const Cue& cue : cues) {
        le::AppendU32(out, static_cast<uint32_t>(cue.timeMs));
        le::AppendU32(out, 0);
        le::AppendU32(out, static_cast<uint32_t>(cue.sprite));
    }
    return out;
}

}  // namespace databuilder
