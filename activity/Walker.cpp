// SPDX-License-Identifier: GPL-3.0-or-later
#include "activity/Walker.h"

#include "activity/AnimOperands.h"
#include "activity/Signals.h"
#include "activity/Waits.h"
#include "sprites/core/AnimInstr.h"

namespace {

constexpr int16_t kFreeBumpSprite = 953;
constexpr int16_t kGuidedBumpSprite = 58;
constexpr int16_t kShirtScript = 780;
constexpr int16_t kSparkleScript = 453;
// Random draws of a cell before the field is searched in order instead, so that a
// crowded field can never keep the laying loop going.
constexpr int kRandomDraws = 4096;

// Queues the sprite change and then the move on the picture's program; both run once any wait
// queued before them is released.
void ShowAt(CVtrAnim* anim, int16_t sprite, int x, int y) {
    VtrAnimInstr(anim, AI_SET_SPRITE, static_cast<uint16_t>(sprite));
    VtrAnimInstr(anim, AI_MOVE_TO, XY(x, y));
}

}  // namespace

Walker::Walker() : Walker(ViewTables::Load()) {}

Walker::Walker(ViewTables tables) : view(std::move(tables)) {}

Walker::~Walker() = default;

// The facing is masked to 0..3, so 5 becomes 1. Marker and compass are set at once, with nothing
// queued to play.
void Walker::SetPosition(Cell cell, int newFacing) {
    x = cell.x;
    y = cell.y;
    facing = newFacing & 3;
    figure.PlaceMarker(cell, facing);
    compass.Place(facing);
}

// k counts quarter turns to the right from the facing to the arrow: facing 3 and arrow 0 give
// (0-3+4)%4 = 1, one right turn. An arrow then falls through to the forward step, so one press can
// turn and step. Turn buttons answer 1 without stepping; any other number answers 0 with nothing
// played.
int16_t Walker::Move(int button) {
    if (button >= kNorth && button <= kWest) {
        // The shorter way round; a half turn goes to a random side.
        const int k = (button - facing + 4) % 4;
        if (k == 1) Turn(1, false);
        else if (k == 3) Turn(-1, false);
        else if (k == 2) Turn(VtrRandom(2) ? 2 : -2, false);
    } else if (button == kButtonTurnLeft || button == kButtonTurnRight) {
        Turn(button == kButtonTurnRight ? 1 : -1, true);
        return 1;
    } else if (button != kButtonForward) {
        return 0;
    }
    // A refused step plays no bump here and leaves any turn already played in place.
    if (!field.CanEnter(Next(facing))) return 0;
    Step();
    return 1;
}

// The view and compass are queued with the facing before the turn; only then is it updated, so
// facing 0 turned by -1 gives (0-1+4)&3 = 3. The conductor is queued after the pictures, and
// WaitForAnimations plays them all.
void Walker::Turn(int quarterTurns, bool fromButton) {
    const bool right = quarterTurns > 0;
    const bool half = quarterTurns == 2 || quarterTurns == -2;
    if (fromButton) figure.BlinkHint(right);
    figure.QueueTurnIndicator(right);
    if (half) view.QueueHalfTurn(field, Position(), facing, right);
    else view.QueueQuarterTurn(field, Position(), facing, right);
    figure.QueueMarkerTurn(right, half);
    compass.QueueTurn(facing, right, half);
    facing = (facing + quarterTurns + 4) & 3;
    conductor.QueueTurn(half);
    WaitForAnimations();
}

// The view and marker are queued from the old cell, while x and y already hold the new cell as the
// step plays. Nothing is checked here, because Move tests CanEnter first.
void Walker::Step() {
    view.QueueStep(field, Position(), facing);
    figure.QueueMarkerStep(facing);
    const Cell next = Next(facing);
    x = next.x;
    y = next.y;
    conductor.QueueStep();
    WaitForAnimations();
}

void Walker::DrawStandingView() { view.DrawStanding(field, Position(), facing); }

void Walker::RebuildForFreeWalk() {
    RemoveAllBlockers();
    RemoveAllMarbles();
    LayMarbles(kFreeWalkMarbles, true);
    DrawStandingView();
}

Marble* Walker::NewMarble(Cell cell, int16_t colour, int16_t mapSprite) {
    return field.NewMarble(cell, colour, mapSprite);
}

Blocker* Walker::NewBlocker(Cell cell) { return field.NewBlocker(cell); }

// The walker's own cell and cells outside the field never qualify. With spacing, the 3 by 3 block
// around the cell, the cell included, must hold no item.
bool Walker::Acceptable(Cell cell, bool spacing) const {
    if (cell == Position() || !InsideField(cell)) return false;
    if (!spacing) return field.At(cell) == kEmptyCell;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (field.ItemAt({static_cast<int16_t>(cell.x + dx), static_cast<int16_t>(cell.y + dy)})) return false;
    return true;
}

Cell Walker::RandomCell(int16_t range) const {
    const int16_t cx = VtrRandom(range);
    const int16_t cy = VtrRandom(range);
    return {cx, cy};
}

// The candidate carries over from one marble to the next, so a new draw is made only while it is
// unacceptable. After kRandomDraws random tries, the field is searched from (0,0), with x = i %
// kFieldSize and y = i / kFieldSize. Colours start at random and wrap: a start of 6 gives three
// marbles 6, 7 and 0. Laying stops at the first failure and answers the count laid.
int Walker::LayMarbles(int count, bool spacing) {
    if (count <= 0 || count > field.FreeMarbleSlots()) return 0;
    Cell candidate = RandomCell(7);
    auto colour = static_cast<int16_t>(VtrRandom(kFreeWalkColours));
    int laid = 0;
    for (; laid < count; ++laid) {
        for (int draw = 0; draw < kRandomDraws && !Acceptable(candidate, spacing); ++draw)
            candidate = RandomCell(kFieldSize);
        for (int16_t i = 0; i < kFieldSize * kFieldSize && !Acceptable(candidate, spacing); ++i)
            candidate = {static_cast<int16_t>(i % kFieldSize), static_cast<int16_t>(i / kFieldSize)};
        if (!Acceptable(candidate, spacing) || !field.NewMarble(candidate, colour)) break;
        if (onLay) onLay(candidate, colour);
        colour = static_cast<int16_t>((colour + 1) % kFreeWalkColours);
    }
    // Raised after laying, so the walker's pictures stand above everything laid before this call.
    figure.ToFront();
    return laid;
}

// Nothing happens off a marble. The colour is read before RemoveAt takes the marble away, and the
// pending step finishes plus 10 ticks pass before it goes.
void Walker::Collect(bool colourEffect, const std::function<void()>& whileSoundPlays) {
    const Marble* marble = field.MarbleAt(Position());
    if (!marble) return;
    const int16_t colour = marble->colour;
    WaitForAnimations();
    VtrWait(10);
    field.RemoveAt(Position());
    if (onCollect) onCollect(Position(), colour);
    VtrPlaySound(kCollectSound);
    if (whileSoundPlays) whileSoundPlays();
    WaitForSounds();
    VtrWait(30);
    if (!colourEffect) return;
    VtrAnimRemap(figure.inView, MarbleRemap(colour).Table());
    VtrAnimScript(figure.turnIndicator, kSparkleScript);
    VtrAnimScript(figure.inView, kShirtScript);
    WaitForAnimations();
    VtrAnimRemap(figure.inView, nullptr);
    // Only the colour-effect path refills: after the last marble is collected, eight spaced
    // marbles are laid and the view is redrawn.
    if (MarbleCount() > 0) return;
    LayMarbles(kFreeWalkMarbles, true);
    DrawStandingView();
    VtrWait(60);
    VtrRefresh(0);
}

// Uses the sprite pair s and s+1, which is 953/954 in free walk and 58/59 in guided walk. The
// temporary picture and the figure change on successive bump signals, and the figure ends back on
// its standing sprite. The conductor's bump is queued after both programs; once it has played, the
// temporary picture is deleted.
void Walker::Bump(bool freeWalk) {
    const int16_t s = freeWalk ? kFreeBumpSprite : kGuidedBumpSprite;
    CVtrAnim* bump = VtrCreateAnim(133, 159, kNoSprite);
    auto onSignal = [](CVtrAnim* anim, int signal) { VtrAnimInstr(anim, AI_WAIT_SIGNAL, static_cast<uint32_t>(signal)); };
    onSignal(bump, kBumpPictureSignal);
    VtrAnimInstr(bump, AI_SET_SPRITE, static_cast<uint16_t>(s + 1));
    onSignal(bump, kBumpPictureSignal);
    ShowAt(bump, s, 127, 82);
    onSignal(bump, kBumpPictureSignal);
    ShowAt(bump, static_cast<int16_t>(s + 1), 133, 159);
    onSignal(bump, kBumpPictureSignal);
    VtrAnimInstr(bump, AI_SET_SPRITE, kNoSprite);
    onSignal(figure.inView, kBumpFigureSignal);
    ShowAt(figure.inView, 38, 113, 159);
    onSignal(figure.inView, kBumpFigureSignal);
    ShowAt(figure.inView, 39, 121, 177);
    onSignal(figure.inView, kBumpFigureSignal);
    ShowAt(figure.inView, WalkerFigure::kFigureSprite, WalkerFigure::kFigurePlace.x, WalkerFigure::kFigurePlace.y);
    conductor.QueueBump();
    WaitForAnimations();
    VtrDeleteAnim(bump);
}
