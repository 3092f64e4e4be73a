// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The numbers of the field's sprites and scripts (module-relative), where the
// activity and the data builder meet.

#include <array>

#include "titledata/Goals.h"
#include "tools/databuilder/ItemArt.h"

namespace databuilder {

inline constexpr int kNoSprite = 2;

// Items: marbles are numbered in titledata/MarbleSprites.h, goal objects show their
// number + size step (titledata/Goals.h), blockers 845 + size step; size steps run
// 2..13.
inline constexpr int kSmallestSizeStep = 2;
inline constexpr int kLargestSizeStep = 13;
inline constexpr int kBlockerIcon = 844;
inline constexpr int kBlockerViewBase = 845;

// How each goal object of the title data (titledata/Goals.h) is drawn.
inline ItemKind GoalItemKind(const titledata::GoalObject& goal) {
    switch (goal.number) {
        case titledata::kGoalTeddy: return ItemKind::kTeddy;
        case titledata::kGoalKite: return ItemKind::kKite;
        case titledata::kGoalDrum: return ItemKind::kDrum;
        default: return ItemKind::kDuck;
    }
}

// The walker.
inline constexpr int kMarkerBase = 40;  // + angle 0..15
inline constexpr int kCompassStrip = 57;
inline constexpr int kFigureStanding = 60;
inline constexpr int kFigureBumpNear = 38;
inline constexpr int kFigureBumpSquashed = 39;
inline constexpr int kFigureCheerUp = 270;
inline constexpr int kFigureCheerWave = 271;
inline constexpr int kFigureX = 82;  // the in-view figure's place
inline constexpr int kFigureY = 207;
inline constexpr int kTurnRight = 61;
inline constexpr int kTurnLeft = 62;
inline constexpr int kHintLeft = 64;
inline constexpr int kHintRight = 65;
inline constexpr int kBumpFree = 953;   // and 954
inline constexpr int kBumpGuided = 58;  // and 59
inline constexpr int kSparkleBase = 280;
inline constexpr int kSparkleFrames = 4;

// The route trail.
inline constexpr int kTrailArrowNorthSouth = 951;
inline constexpr int kTrailArrowEastWest = 952;
inline constexpr int kRouteMarkerBig = 898;
inline constexpr int kRouteMarkerSmall = 899;

// Scripts ("ANI").
inline constexpr int kCollectSparklesScript = 453;  // on the turn indicator
inline constexpr int kCollectCheerScript = 780;     // on the in-view figure

}  // namespace databuilder
