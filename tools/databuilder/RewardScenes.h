// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reward scenes after a solved puzzle: for scene r, table 'IN#' 500 + r names its
// scripts (the first two run on new animations in the view, the third on the walker
// figure), and each script is an "ANI" item with the pictures it shows. A scene plays
// its tune from its first script and lasts about as long.

#include <string>
#include <string_view>
#include <vector>

#include "tools/databuilder/ModuleData.h"

namespace databuilder {

enum class SceneKind { kBalloons, kFireworks, kButterflies, kConfetti, kBunny };

struct RewardScene {
    int number = 0;  // r
    SceneKind kind = SceneKind::kBalloons;
    int tune = 0;  // sound number
};

inline constexpr int kMaxRewardScene = 5;
inline constexpr int kRewardSpriteBase = 300;  // + 20 (r - 1) + picture
inline constexpr int kRewardScriptBase = 460;  // + 8 (r - 1) + script

// Throws std::runtime_error naming `source` and the line on any fault.
std::vector<RewardScene> ParseRewardScenes(std::string_view text, const std::string& source);

// Adds the scene's pictures, scripts and its table 500 + r.
void AddRewardScene(ModuleData& module, const RewardScene& scene);

}  // namespace databuilder
