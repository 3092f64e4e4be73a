// SPDX-License-Identifier: GPL-3.0-or-later
#include "activity/FreeWalk.h"

#include "activity/ActivityModule.h"
#include "activity/AnimOperands.h"
#include "activity/CharacterPlaces.h"
#include "activity/ScanNames.h"
#include "activity/Waits.h"
#include "activity/WalkGame.h"
#include "activity/WalkTrace.h"
#include "activity/Walker.h"
#include "calls/VtrCalls.h"

namespace {

constexpr int16_t kFreeBackdrop = 0;

const ButtonLayout& Layout() { return LayoutFor(kStateFreeWalk); }

}  // namespace

int16_t FreeWalk::SwitchName() const { return scan_names::kToFreeWalk; }

int16_t FreeWalk::HelpSound() const { return Layout().helpSound; }

// Character A goes to its free-walk place while character B and the sidekick get no sprite. The
// walker is rebuilt before the refresh, so the first frame drawn already shows it. Busy ends only
// after that refresh.
void FreeWalk::Show() {
    using namespace character_place;
    VtrAnimShowAt(game_.CharacterA(), kAFree.sprite, kAFree.x, kAFree.y);
    VtrAnimSetSprite(game_.CharacterB(), kNoSprite);
    VtrAnimSkip(game_.Sidekick());
    game_.FidgetOff(false);
    VtrAnimSetSprite(game_.Sidekick(), kNoSprite);
    game_.ShowPanel(Layout());
    VtrShowBackdrop(kFreeBackdrop);
    game_.LayOutButtons(Layout());
    game_.GetWalker()->RebuildForFreeWalk();
    VtrRefresh(0);
    VtrEndBusy();
}

// Buttons are added in the layout's scan order, each offset by its own dx. The exit is added only
// when the game returns one.
void FreeWalk::AddScanTargets() {
    for (const ButtonLayout::ScanPlace& place : Layout().scanOrder) {
        AddNamedScanAnim(game_.Button(place.index)->Anim(), place.dx, 0, scan_names::ButtonName(place.index));
    }
    if (PanelButton* exit = game_.ExitButton()) AddNamedScanAnim(exit->Anim(), 0, 0, scan_names::kExit);
}

// The idle prompt is removed before the press and restarted only after every animation of the step
// has finished, so it cannot fire in the middle of a move.
void FreeWalk::Press(int i) {
    VtrBeginBusy();
    VtrRemoveIdle(ActivityIdlePrompt);
    game_.PressFeedback(i);
    WalkerStep(i);
    WaitForAnimations();
    VtrStartIdle(WalkGame::kIdleUnits, ActivityIdlePrompt);
    VtrEndBusy();
}

// A refused move bumps the walker and unhighlights the button at once. A move first waits for its
// animations, then unhighlights, then pauses 15 units before collecting any marble the walker
// landed on.
void FreeWalk::WalkerStep(int i) {
    DirectionButton& button = *game_.Button(i);
    Walker& walker = *game_.GetWalker();
    const bool moved = walker.Move(i) != 0;
    TraceEvent(moved ? "move" : "refused", {{"button", i},
                                            {"x", walker.x},
                                            {"y", walker.y},
                                            {"facing", walker.facing}});
    if (!moved) {
        walker.Bump(true);
        button.Unhighlight();
        return;
    }
    WaitForAnimations();
    button.Unhighlight();
    VtrWait(15);
    if (walker.OnMarble()) walker.Collect(true);
}
