// SPDX-License-Identifier: GPL-3.0-or-later
#include "activity/RouteTrail.h"

#include <iterator>

#include "activity/Walker.h"
#include "sprites/core/AnimInstr.h"

namespace {

// The trail table has 8 columns (offset to the right, shifted) by 4 rows (distance ahead), so each
// of the two orientations takes 32 records.
constexpr int kTableColumns = 8;
constexpr int kTableRows = 4;
constexpr int kOrientationRecords = kTableColumns * kTableRows;

// Walked steps show their pictures in the faded trail colours: a count of two
// (from, to) pairs.
constexpr uint8_t kWalkedRemap[] = {2, 0, 36, 38, 37, 39};

struct Vector {
    int x = 0;
    int y = 0;
};

// The unit step of a direction is found by moving one cell from the origin with NextCell.
Vector DirectionVector(int direction) {
    const Cell c = NextCell(Cell{0, 0}, direction);
    return {c.x, c.y};
}

int Dot(Vector v, int dx, int dy) { return v.x * dx + v.y * dy; }

}  // namespace

std::optional<TrailPicture> FootprintFor(const ViewTables& tables, Cell from, Cell to, Cell walker, int facing) {
    const Vector ahead = DirectionVector(facing);
    const Vector right = DirectionVector(TurnRight(facing));
    const int stepX = to.x - from.x;
    const int stepY = to.y - from.y;
    // Orientation 0: the step runs along the line of sight; 1: across it.
    const int orientation = Dot(right, stepX, stepY) == 0 ? 0 : 1;
    // The reference end: the nearer one along the sight, or the one on the left.
    const Vector measure = orientation == 0 ? ahead : right;
    // For a step along the sight, the end with the smaller distance ahead is chosen; for a step
    // across it, the end further left.
    const Cell reference = Dot(measure, stepX, stepY) > 0 ? from : to;
    const int dx = reference.x - walker.x;
    const int dy = reference.y - walker.y;
    // l is the reference cell's offset to the walker's right and r is its distance ahead, both
    // counted in cells.
    const int l = Dot(right, dx, dy);
    const int r = Dot(ahead, dx, dy);
    // The column shift is 3 for steps along the sight and 4 for steps across it. For example, a
    // step along the sight whose reference is 1 right and 2 ahead gives i = 4 and record 0 * 32 +
    // 4 * 4 + 2 = 18.
    const int i = l + (orientation == 0 ? 3 : 4);
    if (i < 0 || i >= kTableColumns || r < 0 || r >= kTableRows) return std::nullopt;
    // For a step across the sight with l = -1 and r = 0, i = 3 and the record is 1 * 32 + 3 * 4 +
    // 0 = 44.
    const ViewSlot record = tables.TrailRecord(orientation * kOrientationRecords + i * kTableRows + r);
    if (record.sprite == ViewTables::kNoSprite) return std::nullopt;
    // The record holds (a, b, sprite): b across from the view's left, a down from the horizon.
    return TrailPicture{static_cast<int16_t>(record.y + FirstPersonView::kViewX),
                            static_cast<int16_t>(record.x + FirstPersonView::kGroundY), record.sprite};
}

// The offsets from the map position are fixed: both arrows are shifted 2 left, the north-south one
// 29 up and the east-west one 1 up.
TrailPicture ArrowFor(Cell from, Cell to) {
    const bool northSouth = from.x == to.x;
    // The arrow stands at the step's southern (north-south) or western (east-west) cell.
    const Cell base = northSouth ? (from.y < to.y ? from : to) : (from.x < to.x ? from : to);
    const Point p = MapPosition(base);
    if (northSouth) {
        return {static_cast<int16_t>(p.x - 2), static_cast<int16_t>(p.y - 29), RouteTrail::kArrowNorthSouth};
    }
    return {static_cast<int16_t>(p.x - 2), static_cast<int16_t>(p.y - 1), RouteTrail::kArrowEastWest};
}

void RouteTrail::LayOut() {
    Route& route = walker.route;
    // Pictures of an earlier layout may still wait for their signals.
    route.HideTrail();
    walker.trailShown = 1;
    walker.trailStepsShown = 0;
    const auto& nodes = route.Nodes();
    const RouteNode* cursor = route.Cursor();
    // Steps before the cursor's node count as walked; with no cursor, none of them do.
    bool walked = cursor != nullptr;
    int placed = 0;
    for (auto it = nodes.begin(); it != nodes.end() && std::next(it) != nodes.end(); ++it) {
        // From the cursor's node on, this step and every later one are unwalked and keep their own
        // colours.
        if (&*it == cursor) walked = false;
        const Cell from = it->cell;
        const Cell to = std::next(it)->cell;
        // A step that does not move gets no pictures and uses no signal number, so the signals of
        // placed steps stay consecutive.
        if (from == to) continue;
        if (placed == Route::kTrailPictures) break;
        const auto slot = static_cast<size_t>(placed);
        CVtrAnim* footprint = route.footprints[slot];
        CVtrAnim* arrow = route.arrows[slot];
        // Step number n (counted from 0) waits for signal 39 + n, and the footprint and the arrow
        // share it, so they appear together.
        const uint32_t signal = static_cast<uint32_t>(kFirstSignal + placed);
        VtrAnimClip(footprint, &FirstPersonView::kViewRect);
        VtrAnimInstr(footprint, AI_WAIT_SIGNAL, signal);
        const auto print = FootprintFor(walker.view.Tables(), from, to, walker.Position(), walker.Facing());
        // When the step lies outside the table, the footprint only waits and shows nothing, while
        // the arrow still appears.
        if (print) VtrAnimShowAt(footprint, print->sprite, print->x, print->y);
        VtrAnimInstr(arrow, AI_WAIT_SIGNAL, signal);
        const TrailPicture a = ArrowFor(from, to);
        VtrAnimShowAt(arrow, a.sprite, a.x, a.y);
        VtrAnimRemap(footprint, walked ? kWalkedRemap : nullptr);
        VtrAnimRemap(arrow, walked ? kWalkedRemap : nullptr);
        ++placed;
    }
    // ShowWhole sends this many signals, and LayOut's count is kept here.
    route.footprintsPlaced = static_cast<int16_t>(placed);
    // The walker's figure stands in front of its own footprints.
    walker.figure.ToFront();
}

// Signals follow on from those already revealed. For example, with 3 shown, Reveal(2) queues
// signals 42 and 43, each behind a tap sound and followed by 21 ticks.
void RouteTrail::Reveal(int k) {
    CVtrAnim* conductor = walker.conductor.anim;
    for (int j = 0; j < k; ++j) {
        VtrAnimInstr(conductor, AI_PLAY_SOUND, static_cast<uint32_t>(kTapSound));
        VtrAnimInstr(conductor, AI_SIGNAL, static_cast<uint32_t>(kFirstSignal + walker.trailStepsShown + j));
        VtrAnimInstr(conductor, AI_WAIT, static_cast<uint32_t>(kTapTicks));
    }
    walker.trailStepsShown = static_cast<int16_t>(walker.trailStepsShown + k);
}

void RouteTrail::ShowWhole() {
    // Stopping first drops any reveals still queued on the conductor, so only the signals below
    // run before the 20-tick wait lets them take effect.
    walker.conductor.Stop();
    VtrStopAllSounds();
    CVtrAnim* conductor = walker.conductor.anim;
    for (int j = 0; j < walker.route.footprintsPlaced; ++j) {
        VtrAnimInstr(conductor, AI_SIGNAL, static_cast<uint32_t>(kFirstSignal + j));
    }
    VtrWait(20);
}

// Without a cursor nothing is shown. Otherwise the flash sprite shows for 20 ticks with its sound,
// and then the after sprite stays, set 4 cells further right and 4 lower.
void RouteTrail::FlashCursorCell() {
    const RouteNode* cursor = walker.route.Cursor();
    if (!cursor) return;
    const Point p = MapPosition(cursor->cell);
    CVtrAnim* marker = walker.route.marker;
    // The flag lets ClearIfShown clear the marker even when no trail is laid out.
    markerShown = true;
    VtrAnimShowAt(marker, kFlashSprite, static_cast<int16_t>(p.x - 6), static_cast<int16_t>(p.y - 5));
    VtrRefresh(0);
    VtrPlaySound(kFlashSound);
    VtrWait(20);
    VtrAnimShowAt(marker, kFlashAfterSprite, static_cast<int16_t>(p.x - 2), static_cast<int16_t>(p.y - 1));
    VtrRefresh(0);
    VtrWait(10);
}

void RouteTrail::ClearIfShown() {
    if (walker.trailShown || markerShown) Clear();
}

// The trail counters in the Walker are reset too, so the next Reveal starts again from signal 39.
void RouteTrail::Clear() {
    walker.route.HideTrail();
    walker.trailShown = 0;
    walker.trailStepsShown = 0;
    markerShown = false;
    VtrRefresh(0);
}
