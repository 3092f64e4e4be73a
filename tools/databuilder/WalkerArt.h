// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The walker and what goes with it: the child seen from behind in the first-person
// view (standing, bumping into the fence, cheering), its marker on the map in 16
// directions, the compass strip, the turn and side hints, the bump bursts and the
// sparkles of a collected marble. The shirt is painted in marble colour 0's exact
// pair, so that a marble's colour remap recolours it.

#include "tools/databuilder/ModuleData.h"

namespace databuilder {

struct OriginPicture {
    RgbaImage image;
    int originX = 0;
    int originY = 0;
};

enum class FigurePose { kStanding, kBumpNear, kBumpSquashed, kCheerUp, kCheerWave };

// Every pose is registered so that placed at the same point its body stands where
// the standing pose's does (for the bump poses: where the activity places them).
OriginPicture PaintFigure(FigurePose pose);

// The map marker, 34 x 32, centred on (17, 16), pointing `angle` x 22.5 degrees
// clockwise from north.
RgbaImage PaintMarker(int angle);

// The compass strip: the letters N, E, S, W, N at x = 50, 112, 174, 236, 298.
RgbaImage PaintCompassStrip();

// A curved arrow sweeping to the right (or left) under the walker.
RgbaImage PaintTurnIndicator(bool right);
// A big arrow at the side of the view pointing right (or left).
RgbaImage PaintSideHint(bool right);

enum class BurstKind { kFreeBoing, kFreeImpact, kGuidedSwirl, kGuidedPuff };
RgbaImage PaintBurst(BurstKind kind);

// Frame 0..3 of the sparkles round a walker who has just picked up a marble.
OriginPicture PaintSparkles(int frame);

}  // namespace databuilder
