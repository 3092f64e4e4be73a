// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/RewardScenes.h"

#include <set>
#include <sstream>
#include <stdexcept>

#include "tools/databuilder/AniScript.h"
#include "tools/databuilder/FieldSprites.h"
#include "tools/databuilder/FieldTables.h"
#include "tools/databuilder/RewardArt.h"

namespace databuilder {
namespace {

// Builds the module items for each reward scene: parses the scene list, then for one scene adds
// its pictures, its animation scripts and a table naming those scripts. NumbersOf turns the scene
// number r into a block of 20 picture numbers and 8 script numbers, and the per-kind picture and
// script builders use matching offsets in that block, so AddPictures and the script builders must
// agree on which offset holds which picture. Burst and Flutter are step patterns shared by several
// script builders. ParseRewardScenes rejects unknown kinds, out-of-range values and repeated scene
// numbers.
struct SceneNumbers {
    int sprite;  // first picture
    int script;  // first script
};

// Scene 2, for example, gets pictures from 320 and scripts from 468.
SceneNumbers NumbersOf(int r) { return {kRewardSpriteBase + 20 * (r - 1), kRewardScriptBase + 8 * (r - 1)}; }

// Copies the picture's origin into the options so scripts place it by that point.
void AddArt(ModuleData& module, int number, OriginPicture p) {
    PictureOptions options;
    options.originX = p.originX;
    options.originY = p.originY;
    module.AddPicture(number, std::move(p.image), options);
}

// Shows `frames` pictures from `first`, each for `ticks`, then nothing.
void Burst(AniScript& s, int first, int x, int y) {
    s.MoveTo(x, y);
    // The frames show for 5, 5, 7 and 7 ticks, 24 in all, then the sprite is hidden.
    for (int frame = 0; frame < 4; ++frame) s.SetSprite(first + frame).Wait(frame < 2 ? 5 : 7);
    s.SetSprite(kNoSprite);
}

// A flight: `times` pairs of moves, swapping between two pictures.
void Flutter(AniScript& s, int a, int b, int dx1, int dy1, int dx2, int dy2, int times) {
    // Size before and after the step pair gives the step count that Repeat is handed.
    size_t before = s.Size();
    s.SetSprite(a).MoveBy(dx1, dy1).Wait(5).SetSprite(b).MoveBy(dx2, dy2).Wait(5);
    s.Repeat(times, static_cast<int>(s.Size() - before));
    s.SetSprite(kNoSprite);
}

std::vector<AniScript> BalloonScripts(const SceneNumbers& n, int tune) {
    AniScript first;
    first.MoveTo(90, 300).SetSprite(n.sprite).PlaySound(tune);
    // Each pair rises 22 px in a zigzag; the bunch uses picture 0, and the lone balloon, starting
    // 16 ticks later, picture 1.
    Flutter(first, n.sprite, n.sprite, 3, -11, -3, -11, 12);
    AniScript second;
    second.MoveTo(270, 312).Wait(16);
    Flutter(second, n.sprite + 1, n.sprite + 1, -2, -12, 2, -12, 11);
    return {first, second};
}

std::vector<AniScript> FireworkScripts(const SceneNumbers& n, int tune) {
    AniScript first;
    first.PlaySound(tune);
    // The first script plays the tune and bursts three times in colour set 0 (pictures 0 to 3);
    // the second, delayed 14 ticks, uses set 1 (pictures 4 to 7).
    Burst(first, n.sprite, 110, 120);
    first.Wait(10);
    Burst(first, n.sprite, 250, 100);
    first.Wait(8);
    Burst(first, n.sprite, 180, 150);
    AniScript second;
    second.Wait(14);
    Burst(second, n.sprite + 4, 260, 170);
    second.Wait(14);
    Burst(second, n.sprite + 4, 90, 90);
    return {first, second};
}

std::vector<AniScript> ButterflyScripts(const SceneNumbers& n, int tune) {
    AniScript first;
    first.MoveTo(30, 210).PlaySound(tune);
    // Yellow (pictures 0, 1) crosses from the left, each pair moving 17 px right and 2 up; pink
    // (2, 3) crosses from the right.
    Flutter(first, n.sprite, n.sprite + 1, 9, -6, 8, 4, 17);
    AniScript second;
    second.MoveTo(335, 110);
    Flutter(second, n.sprite + 2, n.sprite + 3, -9, 4, -8, -3, 17);
    return {first, second};
}

std::vector<AniScript> ConfettiScripts(const SceneNumbers& n, int tune) {
    AniScript first;
    first.MoveTo(184, 30).PlaySound(tune);
    size_t before = first.Size();
    // Each of the three frames drops 9 px, so one round moves the confetti 27 px down.
    for (int frame = 0; frame < 3; ++frame) first.SetSprite(n.sprite + frame).MoveBy(0, 9).Wait(4);
    first.Repeat(8, static_cast<int>(first.Size() - before));
    first.SetSprite(kNoSprite);
    AniScript second;
    // The rainbow (picture 3) appears after 10 ticks and stays 110.
    second.MoveTo(184, 232).Wait(10).SetSprite(n.sprite + 3).Wait(110).SetSprite(kNoSprite);
    return {first, second};
}

std::vector<AniScript> BunnyScripts(const SceneNumbers& n, int tune) {
    AniScript first;
    first.MoveTo(40, 270).SetSprite(n.sprite).PlaySound(tune).Wait(10);
    size_t before = first.Size();
    // One hop goes 18 px forward and 20 up, holds, then 18 forward and 20 down, so each round
    // gains 36 px and ends on the ground.
    first.SetSprite(n.sprite + 1).MoveBy(18, -20).Wait(6).MoveBy(18, 20).SetSprite(n.sprite).Wait(8);
    first.Repeat(7, static_cast<int>(first.Size() - before));
    first.Wait(20).SetSprite(kNoSprite);
    AniScript second;
    // The carrot (picture 2) stands at the right for 150 ticks.
    second.MoveTo(318, 272).SetSprite(n.sprite + 2).Wait(150).SetSprite(kNoSprite);
    return {first, second};
}

// Picture offsets here must match those the script builders use.
void AddPictures(ModuleData& module, SceneKind kind, int first) {
    switch (kind) {
        case SceneKind::kBalloons:
            AddArt(module, first, PaintBalloons(true));
            AddArt(module, first + 1, PaintBalloons(false));
            break;
        case SceneKind::kFireworks:
            for (int frame = 0; frame < 4; ++frame) {
                AddArt(module, first + frame, PaintFirework(frame, 0));
                AddArt(module, first + 4 + frame, PaintFirework(frame, 1));
            }
            break;
        case SceneKind::kButterflies:
            for (int frame = 0; frame < 2; ++frame) {
                AddArt(module, first + frame, PaintButterfly(frame, 0));
                AddArt(module, first + 2 + frame, PaintButterfly(frame, 1));
            }
            break;
        case SceneKind::kConfetti:
            for (int frame = 0; frame < 3; ++frame) AddArt(module, first + frame, PaintConfetti(frame));
            AddArt(module, first + 3, PaintRainbow());
            break;
        case SceneKind::kBunny:
            AddArt(module, first, PaintBunny(0));
            AddArt(module, first + 1, PaintBunny(1));
            AddArt(module, first + 2, PaintCarrot());
            break;
    }
}

std::vector<AniScript> ScriptsOf(SceneKind kind, const SceneNumbers& n, int tune) {
    switch (kind) {
        case SceneKind::kBalloons: return BalloonScripts(n, tune);
        case SceneKind::kFireworks: return FireworkScripts(n, tune);
        case SceneKind::kButterflies: return ButterflyScripts(n, tune);
        case SceneKind::kConfetti: return ConfettiScripts(n, tune);
        case SceneKind::kBunny: return BunnyScripts(n, tune);
    }
    // Reached only if kind holds a value outside the enumerators; the scene then gets no scripts.
    return {};
}

SceneKind KindNamed(const std::string& name, const std::string& where) {
    // Maps the names used in the scene list; anything else throws with the line.
    const std::pair<const char*, SceneKind> kKinds[] = {{"balloons", SceneKind::kBalloons},
                                                        {"fireworks", SceneKind::kFireworks},
                                                        {"butterflies", SceneKind::kButterflies},
                                                        {"confetti", SceneKind::kConfetti},
                                                        {"bunny", SceneKind::kBunny}};
    for (auto [word, kind] : kKinds) {
        if (name == word) return kind;
    }
    throw std::runtime_error(where + ": unknown scene '" + name + "'");
}

}  // namespace

std::vector<RewardScene> ParseRewardScenes(std::string_view text, const std::string& source) {
    std::vector<RewardScene> scenes;
    std::set<int> numbers;
    std::istringstream lines{std::string(text)};
    std::string line;
    // Lines count from 1 and include skipped ones.
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.empty() || line[0] == '#' || line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::string where = source + " line " + std::to_string(number);
        std::istringstream fields(line);
        RewardScene scene;
        std::string kind, extra;
        // Fields are whitespace-separated; a missing field, a non-number or a fourth field fails
        // here.
        if (!(fields >> scene.number >> kind >> scene.tune) || (fields >> extra)) {
            throw std::runtime_error(where + ": expected r, scene, tune");
        }
        if (scene.number < 1 || scene.number > kMaxRewardScene) {
            throw std::runtime_error(where + ": scene numbers run from 1 to " + std::to_string(kMaxRewardScene));
        }
        if (scene.tune < 1 || scene.tune > 999) throw std::runtime_error(where + ": the tune is a sound number 1..999");
        // Checked before the kind, so a repeated number is reported even when the scene name is
        // bad.
        if (!numbers.insert(scene.number).second) throw std::runtime_error(where + ": scene number used twice");
        scene.kind = KindNamed(kind, where);
        scenes.push_back(scene);
    }
    return scenes;
}

void AddRewardScene(ModuleData& module, const RewardScene& scene) {
    SceneNumbers n = NumbersOf(scene.number);
    // Pictures are added at the start of the scene's block, where the scripts expect them.
    AddPictures(module, scene.kind, n.sprite);
    std::vector<AniScript> scripts = ScriptsOf(scene.kind, n, scene.tune);
    std::vector<int16_t> table;
    for (size_t i = 0; i < scripts.size(); ++i) {
        int number = n.script + static_cast<int>(i);
        // Script numbers follow in order from the scene's base, and the table lists them in the
        // same order.
        module.AddItem("ANI", number, scripts[i].Bytes());
        table.push_back(static_cast<int16_t>(number));
    }
    // The third script runs on the walker figure: it cheers as after any collection.
    table.push_back(static_cast<int16_t>(kCollectCheerScript));
    // For scene 3 the table is IN# 503.
    module.AddItem("IN#", 500 + scene.number, EncodeIntTable(table));
}

}  // namespace databuilder
