// SPDX-License-Identifier: GPL-3.0-or-later
// The sprites of the field and its walker, on the map and in the first-person view,
// and the two scripts that celebrate a collected marble (453 on the turn indicator,
// 780 on the in-view figure).

#include <cmath>

#include "titledata/MarbleSprites.h"
#include "tools/databuilder/AniScript.h"
#include "tools/databuilder/FieldCamera.h"
#include "tools/databuilder/FieldSprites.h"
#include "tools/databuilder/FieldTables.h"
#include "tools/databuilder/ItemArt.h"
#include "tools/databuilder/Producers.h"
#include "tools/databuilder/TrailArt.h"
#include "tools/databuilder/WalkerArt.h"

namespace databuilder {
namespace {

PictureOptions At(int originX, int originY) {
    PictureOptions options;
    options.originX = originX;
    options.originY = originY;
    return options;
}

void Add(ModuleData& module, int number, OriginPicture picture) {
    module.AddPicture(number, std::move(picture.image), At(picture.originX, picture.originY));
}

// A map icon drawn `size` square and registered so that, placed at the cell's map
// point plus the activity's map offset, it sits centred on the cell.
void AddIcon(ModuleData& module, int number, ItemKind kind, int size, int offsetX, int offsetY) {
    module.AddPicture(number, RenderIcon(kind, size), At(offsetX + size / 2, offsetY + size / 2));
}

// In-view pictures for size steps 2..13: `first` + step, each as tall as the item
// looks at that step's depth, standing on its foot point.
void AddViewSizes(ModuleData& module, int first, ItemKind kind, int patternColour = kPlain) {
    for (int step = kSmallestSizeStep; step <= kLargestSizeStep; ++step) {
        double pixels = FieldCamera::kFocal * ItemHeightInCells(kind) / DepthOfSizeStep(step);
        ItemPicture p = RenderItem(kind, pixels, patternColour);
        module.AddPicture(first + step, std::move(p.image), At(p.originX, p.originY));
    }
}

// A marble's map icon and view pictures, plain or wearing a colour's pattern, and
// its picture for the clue board (centred on the point it is placed at).
void AddMarbleSet(ModuleData& module, int icon, int board, int patternColour) {
    module.AddPicture(icon, RenderIcon(ItemKind::kMarble, 16, patternColour), At(-6 + 8, -3 + 8));
    AddViewSizes(module, icon - 1, ItemKind::kMarble, patternColour);
    const int half = titledata::kBoardMarbleSize / 2;
    module.AddPicture(board, RenderIcon(ItemKind::kMarble, titledata::kBoardMarbleSize, patternColour), At(half, half));
}

void AddItems(ModuleData& module) {
    AddMarbleSet(module, titledata::kPlainMarbleIcon, titledata::kBoardMarble, kPlain);
    for (int16_t colour = 0; colour < titledata::kMarbleColours; ++colour) {
        AddMarbleSet(module, titledata::MarbleIcon(colour, true), titledata::BoardMarble(colour, true), colour);
    }
    for (const titledata::GoalObject& goal : titledata::kGoalObjects) {
        AddIcon(module, goal.number + 1, GoalItemKind(goal), 18, -6, -3);
        AddViewSizes(module, goal.number, GoalItemKind(goal));
    }
    AddIcon(module, kBlockerIcon, ItemKind::kRock, 20, -8, -8);
    AddViewSizes(module, kBlockerViewBase, ItemKind::kRock);
}

void AddWalker(ModuleData& module) {
    for (int angle = 0; angle < 16; ++angle) module.AddPicture(kMarkerBase + angle, PaintMarker(angle));
    module.AddPicture(kCompassStrip, PaintCompassStrip());
    Add(module, kFigureStanding, PaintFigure(FigurePose::kStanding));
    Add(module, kFigureBumpNear, PaintFigure(FigurePose::kBumpNear));
    Add(module, kFigureBumpSquashed, PaintFigure(FigurePose::kBumpSquashed));
    Add(module, kFigureCheerUp, PaintFigure(FigurePose::kCheerUp));
    Add(module, kFigureCheerWave, PaintFigure(FigurePose::kCheerWave));
    module.AddPicture(kTurnRight, PaintTurnIndicator(true));
    module.AddPicture(kTurnLeft, PaintTurnIndicator(false));
    module.AddPicture(kHintLeft, PaintSideHint(false));
    module.AddPicture(kHintRight, PaintSideHint(true));
    module.AddPicture(kBumpFree, PaintBurst(BurstKind::kFreeBoing));
    module.AddPicture(kBumpFree + 1, PaintBurst(BurstKind::kFreeImpact));
    module.AddPicture(kBumpGuided, PaintBurst(BurstKind::kGuidedSwirl));
    module.AddPicture(kBumpGuided + 1, PaintBurst(BurstKind::kGuidedPuff));
    for (int frame = 0; frame < kSparkleFrames; ++frame) Add(module, kSparkleBase + frame, PaintSparkles(frame));
}

void AddTrail(ModuleData& module) {
    for (int orientation = 0; orientation < 2; ++orientation) {
        for (int row = 0; row < 4; ++row) {
            // The depth of the prints' middle straight ahead (see FootprintGroundPoint).
            FootprintPlace place = FootprintGroundPoint(orientation, orientation == 0 ? 3 : 4, row);
            double depth = CameraForPhase(0).ToCamera({place.forward, 0, 0}).depth;
            Add(module, kFootprintBase + orientation * 4 + row, PaintFootprints(orientation, depth));
        }
    }
    module.AddPicture(kTrailArrowNorthSouth, PaintTrailArrow(true));
    module.AddPicture(kTrailArrowEastWest, PaintTrailArrow(false));
    Add(module, kRouteMarkerBig, PaintRouteMarker(true));
    Add(module, kRouteMarkerSmall, PaintRouteMarker(false));
}

// The walker jumps for joy twice with its arms up, then stands as before.
AniScript CollectCheer() {
    AniScript s;
    s.SetSprite(kFigureCheerUp).MoveBy(0, -12).Wait(6).SetSprite(kFigureCheerWave).MoveBy(0, -4).Wait(6);
    s.SetSprite(kFigureCheerUp).MoveBy(0, 4).Wait(6).MoveBy(0, 12).SetSprite(kFigureCheerWave).Wait(8);
    s.Repeat(2, static_cast<int>(s.Size()));
    s.SetSprite(kFigureStanding).MoveTo(kFigureX, kFigureY);
    return s;
}

// Sparkles ring the walker and fade away, leaving the indicator empty.
AniScript CollectSparkles() {
    AniScript s;
    for (int frame = 0; frame < kSparkleFrames; ++frame) s.SetSprite(kSparkleBase + frame).Wait(7);
    s.SetSprite(kSparkleBase + 1).Wait(7).SetSprite(kSparkleBase + 3).Wait(7).SetSprite(kNoSprite);
    return s;
}

}  // namespace

void AddFieldSprites(BuildContext& /*context*/, ModuleData& module4) {
    AddItems(module4);
    AddWalker(module4);
    AddTrail(module4);
    module4.AddItem("ANI", kCollectCheerScript, CollectCheer().Bytes());
    module4.AddItem("ANI", kCollectSparklesScript, CollectSparkles().Bytes());
}

}  // namespace databuilder
