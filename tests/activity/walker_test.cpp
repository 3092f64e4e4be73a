// SPDX-License-Identifier: GPL-3.0-or-later
// The walker on the field: which steps are allowed, turning toward a compass arrow,
// entering marble and blocker cells, the distances and walls of the standing view,
// laying and collecting marbles, and the bump.

#include <gtest/gtest.h>

#include <set>

#include "activity/Walker.h"
#include "sprites/core/AnimList.h"
#include "sprites/core/VtrAnim.h"
#include "tests/activity/FieldTitle.h"

namespace {

// The id the tests expect on a picture that shows nothing, such as a wall on a side with no fence
// or a marble behind the walker.
constexpr int16_t kNoSprite = 4002;

// Each test gets a fresh Walker over the shared fx fixture, whose ticks drive the queued sprite
// programs.
class WalkerTest : public ::testing::Test {
protected:
    void SetUp() override { walker = std::make_unique<Walker>(); }
    void TearDown() override { walker.reset(); }
    // Runs queued programs to their end so that positions and sprites can be read.
    void Settle() { fx.RunTicks(2); }

    test::FieldTitle fx;
    std::unique_ptr<Walker> walker;
};

// Looks at the eight neighbours of c, diagonals included, and reports whether any holds an item;
// at an edge the off-field neighbours, such as (-1, -1) for (0, 0), are passed to ItemAt as they
// are.
bool NextToAnotherItem(const Field& field, Cell c) {
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            if (field.ItemAt({static_cast<int16_t>(c.x + dx), static_cast<int16_t>(c.y + dy)})) return true;
        }
    return false;
}

// A start cell, a facing, and whether a forward step from there must be accepted.
struct ForwardCase {
    Cell from;
    int facing;
    bool allowed;
};

// Lets gtest name a failing parameter; the facing prints as its raw number.
void PrintTo(const ForwardCase& c, std::ostream* out) {
    *out << "(" << c.from.x << ", " << c.from.y << ") facing " << c.facing;
}

class ForwardAtTheEdge : public WalkerTest, public ::testing::WithParamInterface<ForwardCase> {};

TEST_P(ForwardAtTheEdge, StepsOnlyOntoTheField) {
    const ForwardCase c = GetParam();
    walker->SetPosition(c.from, c.facing);
    // Move returns how many cells the walker moved, so 1 for a step and 0 for a refusal.
    const int16_t moved = walker->Move(kButtonForward);
    EXPECT_EQ(moved, c.allowed ? 1 : 0);
    const Cell expected = c.allowed ? NextCell(c.from, c.facing) : c.from;
    EXPECT_EQ(walker->Position(), expected);
    EXPECT_EQ(walker->Facing(), c.facing);
    // A step slides the marker by one cell on the map (28 pixels); a refusal leaves it.
    Settle();
    // Example: the marker stands 17 pixels left of and 16 pixels above the cell's map position.
    const Point map = MapPosition(expected);
    EXPECT_EQ(walker->figure.marker->Position(), (Point{map.x - 17, map.y - 16}));
}

// One pair per edge of the 8 by 8 field: the edge cell refuses the step and the cell just inside
// accepts it, e.g. (3, 7) north would reach y = 8, while (3, 6) reaches (3, 7); north and east
// raise y and x, south and west lower them.
INSTANTIATE_TEST_SUITE_P(Cases, ForwardAtTheEdge,
                         ::testing::Values(ForwardCase{{3, 7}, kNorth, false}, ForwardCase{{3, 6}, kNorth, true},
                                           ForwardCase{{7, 2}, kEast, false}, ForwardCase{{6, 2}, kEast, true},
                                           ForwardCase{{5, 0}, kSouth, false}, ForwardCase{{5, 1}, kSouth, true},
                                           ForwardCase{{0, 4}, kWest, false}, ForwardCase{{1, 4}, kWest, true}));

TEST_F(WalkerTest, SouthWhileFacingNorthTurnsHalfRoundThenSteps) {
    std::set<int> firstAngles;
    // Several seeds, so that both directions of the random half turn show up.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        VtrSeedRandom(seed);
        walker->SetPosition({4, 4}, kNorth);
        Settle();
        std::vector<int> angles;
        // The marker's sprite id minus 4040 is read as its angle in sixteenths, and only changes
        // are kept, so a turn from north reads 0, 2, 4, 6, 8 or 0, 14, 12, 10, 8.
        fx.onTick = [&](uint32_t) {
            const int angle = walker->figure.marker->spriteId - 4040;
            if (angles.empty() || angles.back() != angle) angles.push_back(angle);
        };
        EXPECT_EQ(walker->Move(kSouth), 1);
        fx.onTick = nullptr;
        EXPECT_EQ(walker->Position(), (Cell{4, 3}));
        EXPECT_EQ(walker->Facing(), kSouth);
        // The marker turns in four changes of two sixteenths, all the same way.
        ASSERT_EQ(angles.size(), 5u);
        // The first change fixes the sense, 2 or -2; adding 16 keeps the remainder non-negative,
        // so -2 is compared as 14.
        const int sense = (angles[1] - angles[0] + 16) % 16 == 2 ? 2 : -2;
        for (size_t k = 1; k < angles.size(); ++k) EXPECT_EQ((angles[k] - angles[k - 1] + 16) % 16, (sense + 16) % 16);
        EXPECT_EQ(angles.back(), 8);
        firstAngles.insert(angles[1]);
        Settle();
        EXPECT_EQ(VtrAnimX(walker->compass.anim), Compass::XFor(kSouth));
    }
    // The side is chosen at random: both appear over a few seeds.
    EXPECT_EQ(firstAngles, (std::set<int>{2, 14}));
}

// The blocker stands straight ahead to the north and the marble to the east.
TEST_F(WalkerTest, AMarbleCellCanBeEnteredABlockerCellCannot) {
    walker->SetPosition({2, 2}, kNorth);
    ASSERT_NE(walker->NewBlocker({2, 3}), nullptr);
    ASSERT_NE(walker->NewMarble({3, 2}, 4), nullptr);
    EXPECT_FALSE(walker->CanEnter({2, 3}));
    EXPECT_TRUE(walker->CanEnter({3, 2}));
    EXPECT_EQ(walker->Move(kButtonForward), 0);
    EXPECT_EQ(walker->Position(), (Cell{2, 2}));
    // The east arrow turns toward the marble and steps onto it.
    EXPECT_EQ(walker->Move(kEast), 1);
    EXPECT_EQ(walker->Position(), (Cell{3, 2}));
    EXPECT_TRUE(walker->OnMarble());
    // The west then north arrows: back, then a turn toward the blocker that stays.
    EXPECT_EQ(walker->Move(kWest), 1);
    // The north arrow still turns the walker to face north, but the blocker refuses the step, so
    // Move returns 0.
    EXPECT_EQ(walker->Move(kNorth), 0);
    EXPECT_EQ(walker->Position(), (Cell{2, 2}));
    EXPECT_EQ(walker->Facing(), kNorth);
}

TEST_F(WalkerTest, CollectingTheLastMarbleLaysEightSpacedNewOnes) {
    for (uint32_t seed : {7u, 8u, 9u, 10u}) {
        VtrSeedRandom(seed);
        walker->RemoveAllMarbles();
        // The start column changes with the seed (7, 0, 1, 2), and the only marble lies under the
        // walker so that collecting it empties the field.
        walker->SetPosition({static_cast<int16_t>(seed % 8), 5}, kEast);
        ASSERT_NE(walker->NewMarble(walker->Position(), 3), nullptr);
        std::vector<int16_t> collected;
        std::vector<int16_t> laid;
        walker->onCollect = [&](Cell, int16_t colour) { collected.push_back(colour); };
        walker->onLay = [&](Cell, int16_t colour) { laid.push_back(colour); };
        walker->Collect(true);
        EXPECT_EQ(collected, (std::vector<int16_t>{3}));
        ASSERT_EQ(walker->MarbleCount(), 8);
        ASSERT_EQ(laid.size(), 8u);
        // The colours of the new marbles run on by one modulo 8, e.g. 6, 7, 0, 1.
        for (size_t k = 1; k < laid.size(); ++k) EXPECT_EQ(laid[k], (laid[k - 1] + 1) % 8);
        EXPECT_FALSE(walker->OnMarble());
        // No new marble may touch another item in any of its eight neighbours, and none lies under
        // the walker.
        for (int16_t x = 0; x < 8; ++x)
            for (int16_t y = 0; y < 8; ++y)
                EXPECT_FALSE(walker->field.MarbleAt({x, y}) && NextToAnotherItem(walker->field, {x, y})) << x << "," << y;
    }
}

TEST_F(WalkerTest, CollectingWithTheColourEffectRecoloursTheFigureForAMoment) {
    walker->SetPosition({1, 1}, kNorth);
    walker->NewMarble({1, 1}, 5);
    walker->NewMarble({6, 6}, 1);  // one left: no new marbles afterwards
    bool soundPlayed = false;
    int remappedTicks = 0;
    fx.onTick = [&](uint32_t) {
        soundPlayed = soundPlayed || VtrIsPlaying(-1);
        const uint8_t* remap = walker->figure.inView->RemapTable();
        // Entries 26 and 27 shifted by 10 mark colour 5's table; the later test expects a shift of
        // 8 for colour 4.
        if (remap && remap[10 + 16] == 10 + 16 + 10 && remap[10 + 17] == 10 + 17 + 10) ++remappedTicks;
    };
    walker->Collect(true);
    fx.onTick = nullptr;
    EXPECT_TRUE(soundPlayed);
    EXPECT_FALSE(walker->OnMarble());
    EXPECT_EQ(walker->MarbleCount(), 1);
    // The shirt took the marble's colour while the script ran (20 ticks), then lost it.
    EXPECT_GE(remappedTicks, 15);
    EXPECT_EQ(walker->figure.inView->RemapTable(), nullptr);
}

TEST_F(WalkerTest, AtTheSouthWestCornerFacingEastTheFenceIsOnTheRight) {
    // As the cases below show, the four counts come in the order left, ahead, right, behind: at
    // (0, 0) facing east that is 7 north, 7 east, 0 south and 0 west, so only the right side has a
    // fence.
    EXPECT_EQ(DistancesFor({0, 0}, kEast), (Distances{7, 7, 0, 0}));
    walker->SetPosition({0, 0}, kEast);
    walker->DrawStandingView();
    Settle();
    EXPECT_EQ(walker->view.rightWall->spriteId, 4095);
    EXPECT_EQ(walker->view.rightWall->Position(), (Point{212, 133}));
    EXPECT_EQ(walker->view.leftWall->spriteId, kNoSprite);
    EXPECT_EQ(walker->view.nearWall->spriteId, kNoSprite);
    EXPECT_EQ(walker->view.ground->spriteId, 4081);
    EXPECT_EQ(walker->view.horizon->spriteId, 4121);
}

struct DistanceCase {
    Cell at;
    int facing;
    Distances expected;
};

// At (2, 5) the edges lie 2 west, 5 east, 5 south and 2 north, and each facing rotates these into
// left, ahead, right, behind.
TEST(Distances, CountCellsToTheEdgeOnEachSide) {
    const DistanceCase cases[] = {
        {{2, 5}, kNorth, {2, 2, 5, 5}},
        {{2, 5}, kEast, {2, 5, 5, 2}},
        {{2, 5}, kSouth, {5, 5, 2, 2}},
        {{2, 5}, kWest, {5, 2, 2, 5}},
    };
    for (const DistanceCase& c : cases) EXPECT_EQ(DistancesFor(c.at, c.facing), c.expected) << c.facing;
}

TEST_F(WalkerTest, TheStandingViewShowsWallsAndTheItemsInSight) {
    // Facing north two cells below the top fence, with the east fence next door.
    walker->SetPosition({7, 5}, kNorth);
    Marble* seen = walker->NewMarble({6, 7}, 0);      // two ahead, one left: entry 3
    Blocker* blocker = walker->NewBlocker({7, 6});    // one ahead: entry 1
    Marble* behind = walker->NewMarble({7, 3}, 2);
    walker->DrawStandingView();
    Settle();
    EXPECT_EQ(walker->view.nearWall->spriteId, 4086 + 2);
    EXPECT_EQ(walker->view.rightWall->spriteId, 4095);
    EXPECT_EQ(walker->view.rightWall->Position(), (Point{212, 133}));
    const ViewSlot m = test::FieldTables::MarbleSlot(0, 3);
    // Slot positions from the table are shifted by (19, 50) for marbles and blockers alike.
    EXPECT_EQ(seen->viewAnim->Position(), (Point{m.x + 19, m.y + 50}));
    EXPECT_EQ(seen->viewAnim->spriteId, 4000 + 67 + m.sprite - 1);
    const ViewSlot b = test::FieldTables::BlockerSlot(0, 1);
    EXPECT_EQ(blocker->viewAnim->Position(), (Point{b.x + 19, b.y + 50}));
    EXPECT_EQ(blocker->viewAnim->spriteId, 4845 + b.sprite);
    // The marble two cells behind is neither drawn nor counted as visible.
    EXPECT_EQ(behind->viewAnim->spriteId, kNoSprite);
    EXPECT_EQ(seen->visible, 1);
    EXPECT_EQ(behind->visible, 0);
}

TEST_F(WalkerTest, LayingMarblesKeepsToTheSlotsAndTheRules) {
    walker->SetPosition({4, 4}, kNorth);
    // Asking for 11 lays none at all, while 10 lays all ten; after that even one more is refused.
    EXPECT_EQ(walker->LayMarbles(11, false), 0);
    EXPECT_EQ(walker->MarbleCount(), 0);
    EXPECT_EQ(walker->LayMarbles(10, false), 10);
    EXPECT_FALSE(walker->OnMarble());
    EXPECT_EQ(walker->LayMarbles(1, false), 0);
    Cell empty{0, 0};
    // Scans the cells row by row (x = i % 8, y = i / 8) for one that is empty and not under the
    // walker.
    for (int16_t i = 0; walker->field.At(empty) != kEmptyCell || empty == walker->Position(); ++i)
        empty = {static_cast<int16_t>(i % 8), static_cast<int16_t>(i / 8)};
    ASSERT_TRUE(InsideField(empty));
    // With the field full of marbles, even a free cell refuses a new one.
    EXPECT_EQ(walker->NewMarble(empty, 1), nullptr);
    walker->RemoveAllMarbles();
    EXPECT_EQ(walker->MarbleCount(), 0);
    for (int16_t x = 0; x < 8; ++x)
        for (int16_t y = 0; y < 8; ++y) EXPECT_EQ(walker->field.At({x, y}), kEmptyCell);
}

TEST_F(WalkerTest, RebuildingForFreeWalkClearsBlockersAndLaysEight) {
    walker->SetPosition({4, 4}, kNorth);
    walker->NewBlocker({1, 1});
    walker->NewMarble({6, 1}, 2);
    walker->RebuildForFreeWalk();
    EXPECT_EQ(walker->MarbleCount(), 8);
    for (int16_t x = 0; x < 8; ++x)
        for (int16_t y = 0; y < 8; ++y) {
            // Every cell can be entered, so the blocker is gone.
            EXPECT_TRUE(walker->CanEnter({x, y}));
            EXPECT_FALSE(walker->field.MarbleAt({x, y}) && NextToAnotherItem(walker->field, {x, y}));
        }
}

TEST_F(WalkerTest, AMarbleOfAColourRecoloursBothPicturesAndMapsViewSizes) {
    Marble* plain = walker->NewMarble({1, 1}, 0);
    Marble* blue = walker->NewMarble({3, 3}, 4);
    // Colour 0 gets no remap table, while colour 4 shifts entries 26 and 27 by 8 and leaves 28 as
    // it is.
    EXPECT_EQ(plain->mapIcon->RemapTable(), nullptr);
    for (CVtrAnim* anim : {blue->mapIcon, blue->viewAnim}) {
        ASSERT_NE(anim->RemapTable(), nullptr);
        EXPECT_EQ(anim->RemapTable()[10 + 16], 10 + 16 + 8);
        EXPECT_EQ(anim->RemapTable()[10 + 17], 10 + 17 + 8);
        EXPECT_EQ(anim->RemapTable()[10 + 18], 10 + 18);
    }
    blue->QueueOnView(AI_SET_SPRITE, 5);
    Settle();
    EXPECT_EQ(blue->viewAnim->spriteId, 4071);
    // The cast wraps -100 to 65436, which leaves the view with no picture.
    blue->QueueOnView(AI_SET_SPRITE, static_cast<uint16_t>(-100));
    Settle();
    EXPECT_EQ(blue->viewAnim->spriteId, kNoSprite);
    // The map icon stands at the cell's map position plus the marble's offset.
    EXPECT_EQ(blue->mapIcon->Position(), (Point{400 + 28 * 3 - 6, 270 - 28 * 3 - 3}));
    EXPECT_EQ(blue->mapIcon->spriteId, 4067);
}

TEST_F(WalkerTest, TheBumpShakesTheFigureAndRemovesItsPicture) {
    walker->SetPosition({0, 7}, kNorth);
    Settle();
    // The list size is taken before the bump, so any animation beyond it during the bump is the
    // bump picture, read from the end of the list.
    const size_t before = fx.title->module.anims->Size();
    std::vector<int32_t> figureSprites;
    std::vector<int32_t> bumpSprites;
    fx.onTick = [&](uint32_t) {
        const int32_t id = walker->figure.inView->spriteId;
        if (figureSprites.empty() || figureSprites.back() != id) figureSprites.push_back(id);
        CVtrAnim* bump = fx.title->module.anims->Size() > before ? fx.title->module.anims->At(fx.title->module.anims->Size() - 1) : nullptr;
        if (bump && (bumpSprites.empty() || bumpSprites.back() != bump->spriteId)) bumpSprites.push_back(bump->spriteId);
    };
    EXPECT_EQ(walker->Move(kButtonForward), 0);
    walker->Bump(true);
    fx.onTick = nullptr;
    // The figure's sprite changes twice and comes back to where it started.
    EXPECT_EQ(figureSprites, (std::vector<int32_t>{4060, 4038, 4039, 4060}));
    // The picture's last change, back to none, comes as the bump ends and is deleted.
    EXPECT_EQ(bumpSprites, (std::vector<int32_t>{kNoSprite, 4954, 4953, 4954}));
    EXPECT_EQ(walker->figure.inView->Position(), (Point{82, 207}));
    // The bump picture is deleted when the bump ends, so the list shrinks back to its old size.
    EXPECT_EQ(fx.title->module.anims->Size(), before);
}

}  // namespace
