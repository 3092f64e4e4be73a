// SPDX-License-Identifier: GPL-3.0-or-later
#include "activity/FirstPersonView.h"

#include "activity/AnimOperands.h"
#include "activity/Signals.h"
#include "sprites/core/AnimInstr.h"

namespace {

constexpr int16_t kGroundSprite = 80;
constexpr int16_t kHorizonSprite = 120;
constexpr int16_t kTurnHorizonSprite = 124;
constexpr int16_t kNearWallSprite = 86;
constexpr int16_t kRightWallSprite = 95;
constexpr int16_t kLeftWallSprite = 104;
// Added once per parity to a turn ground entry, selecting the second set of turning ground
// pictures.
constexpr int16_t kTurnGroundParityStep = 85;
constexpr int16_t kHorizonPanStep = 82;
constexpr int kWallsInSight = 3;  // a fence 3 or more cells away shows no wall

int16_t S16(int v) { return static_cast<int16_t>(v); }

void Queue(CVtrAnim* anim, int16_t opcode, uint32_t operand) { VtrAnimInstr(anim, opcode, operand); }

void QueueMove(CVtrAnim* anim, Point p) { Queue(anim, AI_MOVE_TO, CAnimInstr::PackXY(S16(p.x), S16(p.y))); }

}  // namespace

// The result gives the cells between the walker and the fence on each side of its facing. Facing
// north from (2,5), the fence lies 2 cells ahead, 5 to the right, 5 behind and 2 to the left.
Distances DistancesFor(Cell at, int facing) {
    const int16_t x = at.x;
    const int16_t y = at.y;
    const int16_t far = kFieldSize - 1;
    switch (facing & 3) {
        case kNorth: return {x, S16(far - y), S16(far - x), y};
        case kEast: return {S16(far - y), S16(far - x), y, x};
        case kSouth: return {S16(far - x), y, x, S16(far - y)};
        default: return {y, x, S16(far - y), S16(far - x)};
    }
}

FirstPersonView::FirstPersonView(ViewTables viewTables) : tables(std::move(viewTables)) {
    // Drawn in this order: the near wall's pictures hold the meadow beyond the
    // fence, which hides a side fence's far end at a corner.
    horizon = VtrCreateAnim(kViewX, kViewY, kHorizonSprite);
    ground = VtrCreateAnim(kViewX, kGroundY, kGroundSprite);
    rightWall = VtrCreateAnim(kViewX, kGroundY, kNoSprite);
    leftWall = VtrCreateAnim(kViewX, kGroundY, kNoSprite);
    nearWall = VtrCreateAnim(kViewX, kGroundY, kNoSprite);
    // All five layers are clipped to the view rectangle; the three walls start blank until
    // ShowWalls sets them.
    for (CVtrAnim* layer : {horizon, ground, rightWall, leftWall, nearWall}) VtrAnimClip(layer, &kViewRect);
}

FirstPersonView::~FirstPersonView() {
    // The layers are deleted in the reverse order of their creation.
    for (CVtrAnim* layer : {nearWall, leftWall, rightWall, ground, horizon}) VtrDeleteAnim(layer);
}

// Routing the sprite through uint16 keeps a negative value intact as 16 bits within the 32-bit
// operand.
void FirstPersonView::Layer(CVtrAnim* layer, int16_t sprite) { Queue(layer, AI_SET_SPRITE, static_cast<uint16_t>(sprite)); }

void FirstPersonView::LayerAt(CVtrAnim* layer, int16_t sprite, Point place) {
    Layer(layer, sprite);
    QueueMove(layer, place);
}

// Each phase moves the wall sprites on by 3. Only one side wall is drawn, and a right wall wins
// over a left one. For example, a near wall 1 cell ahead in phase 2 uses sprite 86 + 1 + 6 = 93.
FirstPersonView::Walls FirstPersonView::WallsFor(int phase) const {
    Walls walls;
    const int step = 3 * phase;
    if (distances.ahead < kWallsInSight) walls.nearSprite = S16(kNearWallSprite + distances.ahead + step);
    if (distances.right < kWallsInSight) {
        walls.rightSprite = S16(kRightWallSprite + distances.right + step);
        walls.rightPlace = kSideWallPlaces[static_cast<size_t>(distances.right)];
    } else if (distances.left < kWallsInSight) {
        walls.leftSprite = S16(kLeftWallSprite + distances.left + step);
    }
    return walls;
}

void FirstPersonView::ShowWalls(const Walls& walls) {
    Layer(nearWall, walls.nearSprite);
    // The right wall alone takes a place from kSideWallPlaces, indexed by its distance.
    if (walls.rightSprite != kNoSprite) LayerAt(rightWall, walls.rightSprite, walls.rightPlace);
    else Layer(rightWall, kNoSprite);
    Layer(leftWall, walls.leftSprite);
}

void FirstPersonView::NewDistances(Cell at, int facing) {
    // The distances from before a turn are kept, because QueueGround picks a turning ground
    // picture from them.
    previousDistances = distances;
    distances = DistancesFor(at, facing);
}

// This draws at once, with no signal waits. It uses view row 4 * facing and stops at the first
// table entry without a cell.
void FirstPersonView::DrawStanding(Field& field, Cell at, int facing) {
    distances = DistancesFor(at, facing);
    Layer(ground, S16(kGroundSprite + (facing & 1)));
    LayerAt(horizon, S16(kHorizonSprite + (facing & 3)), {kViewX, kViewY});
    ShowWalls(WallsFor(0));
    const int view = 4 * (facing & 3);
    for (int entry = 0; entry < ViewTables::kEntries; ++entry) {
        const std::optional<ViewOffset> offset = tables.CellOf(view, entry);
        if (!offset) break;
        const Cell cell{S16(at.x + offset->dx), S16(at.y + offset->dy)};
        FieldItem* item = field.ItemAt(cell);
        if (!item) continue;
        const bool isMarble = field.MarbleAt(cell) != nullptr;
        const ViewSlot slot = isMarble ? tables.MarbleSlot(0, entry) : tables.BlockerSlot(0, entry);
        item->visible = 1;
        item->QueueOnView(AI_MOVE_TO, CAnimInstr::PackXY(S16(slot.x + kViewX), S16(slot.y + kViewY)));
        item->QueueOnView(AI_SET_SPRITE, static_cast<uint16_t>(slot.sprite));
    }
}

void FirstPersonView::QueueGround(const Frame& frame) {
    Queue(ground, AI_WAIT_SIGNAL, kViewSignal);
    Queue(horizon, AI_WAIT_SIGNAL, kViewSignal);
    // Step frames use view indexes 16 and above; their ground advances by 0, 2 or 4 with the
    // phase.
    if (frame.viewIndex >= 16) {
        static constexpr int16_t kStepGround[3] = {0, 2, 4};
        Layer(ground, S16(kGroundSprite + (frame.facing & 1) + kStepGround[frame.phase]));
        return;
    }
    // Phase 0 closes a turn. Its ground uses the parity of turnFrom + 1, which is the new facing's
    // parity, and its horizon faces the new way.
    if (frame.phase == 0) {
        Layer(ground, S16(kGroundSprite + ((frame.turnFrom + 1) & 1)));
        LayerAt(horizon, S16(kHorizonSprite + frame.viewIndex / 4), {kViewX, kViewY});
        return;
    }
    const Distances& before = previousDistances;
    const int first = frame.right ? before.ahead : before.left;
    const int second = frame.right ? before.right : before.ahead;
    // Mid-turn ground comes from the table and is keyed by the distances before the turn: ahead
    // and right when turning right, left and ahead when turning left.
    const int16_t entry = tables.TurnGround(frame.phase, first, second);
    Layer(ground, entry == ViewTables::kNoSprite ? kNoSprite : S16(parity * kTurnGroundParityStep + entry));
    const int panorama = frame.right ? frame.turnFrom : TurnLeft(frame.turnFrom);
    // The horizon pans 82 pixels for each phase from phase 3. Phase 5 draws it at kViewX - 164,
    // phase 3 at kViewX.
    LayerAt(horizon, S16(kTurnHorizonSprite + panorama), {kViewX - kHorizonPanStep * (frame.phase - 3), kViewY});
}

void FirstPersonView::QueueWalls(const Frame& frame) {
    // Each wall waits for the view signal, so all three change on the same conductor frame.
    for (CVtrAnim* wall : {nearWall, rightWall, leftWall}) Queue(wall, AI_WAIT_SIGNAL, kViewSignal);
    // Turning frames draw no walls: their ground pictures hold the fence.
    ShowWalls(frame.phase <= 2 ? WallsFor(frame.phase) : Walls{});
}

void FirstPersonView::QueueItems(Field& field, Cell at, const Frame& frame) {
    // Every item is marked unseen first. The loop then places each item in sight once, since
    // visible skips an item already placed, and hide blanks the rest.
    for (int slot = 0; slot < kMarbleSlots; ++slot)
        if (Marble* marble = field.MarbleInSlot(slot)) marble->visible = 0;
    for (int slot = 0; slot < kBlockerSlots; ++slot)
        if (Blocker* blocker = field.BlockerInSlot(slot)) blocker->visible = 0;
    for (int entry = 0; entry < ViewTables::kEntries; ++entry) {
        const std::optional<ViewOffset> offset = tables.CellOf(frame.viewIndex, entry);
        if (!offset) break;
        const Cell cell{S16(at.x + offset->dx), S16(at.y + offset->dy)};
        FieldItem* item = field.ItemAt(cell);
        if (!item || item->visible) continue;
        const bool isMarble = field.MarbleAt(cell) != nullptr;
        const ViewSlot slot = isMarble ? tables.MarbleSlot(frame.phase, entry) : tables.BlockerSlot(frame.phase, entry);
        item->visible = 1;
        item->QueueOnView(AI_WAIT_SIGNAL, kViewSignal);
        item->QueueOnView(AI_MOVE_TO, CAnimInstr::PackXY(S16(slot.x + kViewX), S16(slot.y + kViewY)));
        item->QueueOnView(AI_SET_SPRITE, static_cast<uint16_t>(slot.sprite));
    }
    auto hide = [](FieldItem* item) {
        if (!item || item->visible) return;
        item->QueueOnView(AI_WAIT_SIGNAL, kViewSignal);
        item->QueueOnView(AI_SET_SPRITE, static_cast<uint16_t>(ViewTables::kNoSprite));
    };
    for (int slot = 0; slot < kMarbleSlots; ++slot) hide(field.MarbleInSlot(slot));
    for (int slot = 0; slot < kBlockerSlots; ++slot) hide(field.BlockerInSlot(slot));
}

// Each layer queues one wait on the view signal per frame. One conductor signal therefore moves
// the ground, the walls and the items together.
void FirstPersonView::QueueFrame(Field& field, Cell at, const Frame& frame) {
    QueueGround(frame);
    QueueWalls(frame);
    QueueItems(field, at, frame);
}

// Right turns run phases 3, 4, 5 and left turns run 5, 4, 3; the view index moves one step per
// frame. Facing east and turning right gives indexes 5, 6, 7, then 8 for the final phase-0 frame
// facing south.
void FirstPersonView::QueueQuarterTurn(Field& field, Cell at, int facing, bool right) {
    const int step = right ? 1 : -1;
    const int after = right ? TurnRight(facing) : TurnLeft(facing);
    distances = DistancesFor(at, facing);
    NewDistances(at, after);
    // Parity is 1 when an east or west facing turns right, or a north or south facing turns left.
    parity = ((facing & 1) == 1) == right ? 1 : 0;
    Frame frame{0, 0, after, facing, right};
    int v = 4 * facing;
    int phase = right ? 3 : 5;
    for (int k = 0; k < 3; ++k, phase += step) {
        v = (v + step + 16) % 16;
        frame.phase = phase;
        frame.viewIndex = v;
        QueueFrame(field, at, frame);
    }
    frame.phase = 0;
    frame.viewIndex = (v + step + 16) % 16;
    QueueFrame(field, at, frame);
}

void FirstPersonView::QueueHalfTurn(Field& field, Cell at, int facing, bool right) {
    const int step = right ? 1 : -1;
    const int middle = right ? TurnRight(facing) : TurnLeft(facing);
    const int after = right ? TurnRight(middle) : TurnLeft(middle);
    distances = DistancesFor(at, facing);
    NewDistances(at, middle);
    parity = ((facing & 1) == 1) == right ? 1 : 0;
    // Facing north and turning right, the four frames use view indexes 2, 4, 6 and 8.
    auto view = [&](int quarters) { return ((4 * facing + quarters * step) % 16 + 16) % 16; };
    QueueFrame(field, at, {4, view(2), middle, facing, right});
    QueueFrame(field, at, {0, view(4), middle, facing, right});
    NewDistances(at, after);
    // The second quarter starts from the middle facing, whose parity is the opposite one.
    parity = S16(1 - parity);
    QueueFrame(field, at, {4, view(6), after, middle, right});
    QueueFrame(field, at, {0, view(8), after, middle, right});
}

void FirstPersonView::QueueStep(Field& field, Cell at, int facing) {
    distances = DistancesFor(at, facing);
    // The distances are moved one cell forward, so the phase-0 frame shows the walls as seen from
    // the next cell; phases 1 and 2 shift the wall sprites by 3 and 6.
    distances.ahead = S16(distances.ahead - 1);
    distances.behind = S16(distances.behind + 1);
    const int d = facing & 3;
    QueueFrame(field, at, {1, 16 + d, d, d, false});
    QueueFrame(field, at, {2, 20 + d, d, d, false});
    QueueFrame(field, at, {0, 24 + d, d, d, false});
}
