// SPDX-License-Identifier: GPL-3.0-or-later
// What the child sees and hears of a guided puzzle: the footprint and arrow of each
// route step, the route trail laid out, revealed, shown whole and cleared, the clue
// lines, the praise and reply rotations, and what a reward scene preloads.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "activity/PraiseReplies.h"
#include "activity/PuzzleClue.h"
#include "activity/RewardScene.h"
#include "activity/RouteTrail.h"
#include "activity/WalkTrace.h"
#include "activity/Walker.h"
#include "base/ByteOrder.h"
#include "sprites/core/AnimInstr.h"
#include "sprites/core/VtrAnim.h"
#include "tests/activity/FieldTitle.h"

namespace {

// A trail table whose record k holds (a = k, b = 100 + k, sprite = 180 + k), with
// record kEmptyRecord holding no sprite.
constexpr int kEmptyRecord = 50;

// Builds 64 records of three int16 values each (a, b, sprite). The cases below name a record as
// orientation * 32 + column * 4 + row, so 64 records cover two orientations, eight columns and
// four rows.
ViewTables TrailTables() {
    std::vector<int16_t> values;
    for (int k = 0; k < 64; ++k) {
        values.push_back(static_cast<int16_t>(k));
        values.push_back(static_cast<int16_t>(100 + k));
        values.push_back(static_cast<int16_t>(k == kEmptyRecord ? -100 : 180 + k));
    }
    ViewTables tables;
    tables.trail = IntTable(values);
    return tables;
}

// What FootprintFor should make of record k: x is the record's b plus 19, y is its a plus 133, and
// the sprite is kept as is. For example, record 13 holds (13, 113, 193) and gives (132, 146, 193).
TrailPicture PictureOfRecord(int k) {
    return {static_cast<int16_t>(100 + k + 19), static_cast<int16_t>(k + 133), static_cast<int16_t>(180 + k)};
}

// One route step (from, to) seen by a walker standing on a cell with a facing. record is the trail
// table index the step should read.
struct FootprintCase {
    const char* what;
    Cell walker;
    int facing;
    Cell from, to;
    int record;  // -1: no footprint
};

// gtest calls this to name a parameter in failure output, so a failing case shows its description
// rather than raw bytes.
void PrintTo(const FootprintCase& c, std::ostream* out) { *out << c.what; }

class FootprintLookup : public ::testing::TestWithParam<FootprintCase> {};

// A negative record means FootprintFor must return nothing. Otherwise its picture must equal what
// PictureOfRecord derives from that record.
TEST_P(FootprintLookup, TakesTheRecordOfTheStepsReferenceCell) {
    const FootprintCase c = GetParam();
    const auto picture = FootprintFor(TrailTables(), c.from, c.to, c.walker, c.facing);
    if (c.record < 0) {
        EXPECT_FALSE(picture.has_value());
        return;
    }
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(*picture, PictureOfRecord(c.record));
}

// As the cases encode it, the row counts cells ahead of the walker (0 to 3) and the column offsets
// cells to the side. For example, in "facing west, far left" the walker is at (7, 3) and the
// reference cell is (4, 0). That cell is three ahead and three to the left, so column 0, row 3,
// record 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, FootprintLookup,
    ::testing::Values(
        // Along the line of sight: the nearer end; l = 0 gives column 3.
        FootprintCase{"ahead, walking away", {3, 3}, kNorth, {3, 4}, {3, 5}, 0 * 32 + 3 * 4 + 1},
        FootprintCase{"ahead, walking back", {3, 3}, kNorth, {3, 5}, {3, 4}, 0 * 32 + 3 * 4 + 1},
        FootprintCase{"own cell onward", {3, 3}, kNorth, {3, 3}, {3, 4}, 0 * 32 + 3 * 4 + 0},
        FootprintCase{"facing east, one right", {3, 3}, kEast, {4, 2}, {5, 2}, 0 * 32 + 4 * 4 + 1},
        FootprintCase{"facing west, far left", {7, 3}, kWest, {4, 0}, {3, 0}, 0 * 32 + 0 * 4 + 3},
        // Across the line of sight: the end on the walker's left; l = 0 gives column 4.
        FootprintCase{"across, left to right", {3, 3}, kNorth, {2, 4}, {3, 4}, 1 * 32 + 3 * 4 + 1},
        FootprintCase{"across, right to left", {3, 3}, kNorth, {3, 4}, {2, 4}, 1 * 32 + 3 * 4 + 1},
        FootprintCase{"facing south, across", {3, 3}, kSouth, {4, 2}, {3, 2}, 1 * 32 + 3 * 4 + 1},
        FootprintCase{"across, rightmost column", {0, 0}, kNorth, {3, 2}, {4, 2}, 1 * 32 + 7 * 4 + 2},
        // Outside the table: behind, too far, too far to a side.
        FootprintCase{"behind", {3, 3}, kNorth, {3, 2}, {3, 1}, -1},
        FootprintCase{"four rows ahead", {3, 3}, kNorth, {3, 7}, {3, 8}, -1},
        FootprintCase{"five columns right along", {0, 0}, kNorth, {5, 1}, {5, 2}, -1},
        FootprintCase{"four columns left along", {4, 0}, kNorth, {0, 1}, {0, 2}, -1},
        FootprintCase{"across, past the right", {0, 0}, kNorth, {4, 1}, {5, 1}, -1},
        FootprintCase{"across, leftmost column", {7, 0}, kNorth, {3, 1}, {4, 1}, 1 * 32 + 0 * 4 + 1},
        FootprintCase{"across, past the left", {7, 0}, kNorth, {2, 1}, {3, 1}, -1}));

TEST(FootprintLookupTable, ARecordWithoutASpriteOrPastTheTableShowsNothing) {
    // Record 50 = orientation 1, column 4, row 2: a step across two rows ahead.
    EXPECT_FALSE(FootprintFor(TrailTables(), {3, 5}, {4, 5}, {3, 3}, kNorth).has_value());
    // A table of 13 records holds record 12 but not record 13.
    ViewTables shortTable;
    // 13 records whose values are all 7. Their sprite 7 is not a no-sprite value, so only the
    // index decides the result.
    shortTable.trail = IntTable(std::vector<int16_t>(3 * 13, 7));
    // The step from the walker's own cell is record 0 * 32 + 3 * 4 + 0 = 12, the last one the
    // table holds.
    EXPECT_TRUE(FootprintFor(shortTable, {3, 3}, {3, 4}, {3, 3}, kNorth).has_value());
    // One row further ahead is record 13, just past the 13 records, so nothing is shown.
    EXPECT_FALSE(FootprintFor(shortTable, {3, 4}, {3, 5}, {3, 3}, kNorth).has_value());
}

TEST(TrailArrows, StandAtTheSouthernOrWesternCell) {
    // Cell (3, 3) is at (484, 186) on the map.
    EXPECT_EQ(ArrowFor({3, 3}, {3, 4}), (TrailPicture{482, 157, RouteTrail::kArrowNorthSouth}));
    // The reverse step gives the same arrow: only the pair of cells decides the picture, not which
    // way the step goes.
    EXPECT_EQ(ArrowFor({3, 4}, {3, 3}), (TrailPicture{482, 157, RouteTrail::kArrowNorthSouth}));
    EXPECT_EQ(ArrowFor({4, 3}, {3, 3}), (TrailPicture{482, 185, RouteTrail::kArrowEastWest}));
    EXPECT_EQ(ArrowFor({3, 3}, {4, 3}), (TrailPicture{482, 185, RouteTrail::kArrowEastWest}));
}

// ---- The trail on the running engine ----

class TrailTest : public ::testing::Test {
protected:
    // Each test gets a fresh walker and trail. The tables are the synthetic ones above, so every
    // footprint comes from a known record.
    void SetUp() override {
        walker = std::make_unique<Walker>(TrailTables());
        // North one, turn right, east two; the walker has walked the first step.
        Route& route = walker->route;
        // Append with kButtonTurnRight keeps the cell (3, 4), so the route holds three moving
        // steps and one turn.
        route.Start({3, 3});
        route.Append(0, {3, 4});
        route.Append(kButtonTurnRight, {3, 4});
        route.Append(1, {4, 4});
        route.Append(1, {5, 4});
        // Advance marks the first step as walked; the tests below expect only that step to be
        // recoloured.
        route.Advance();
        // The walker stands at the end of the walked step, still facing north, because the turn
        // has not been taken yet.
        walker->SetPosition({3, 4}, kNorth);
        trail = std::make_unique<RouteTrail>(*walker);
    }
    // The trail is built over a reference to *walker, so it is released before the walker it
    // reads.
    void TearDown() override {
        trail.reset();
        walker.reset();
    }
    // Both arrays hold one picture per placed step, indexed by step and not counting the turn.
    CVtrAnim* Footprint(size_t j) const { return walker->route.footprints[j]; }
    CVtrAnim* Arrow(size_t j) const { return walker->route.arrows[j]; }

    // Declared before walker and trail, so it is constructed before them and destroyed after them.
    test::FieldTitle fx;
    std::unique_ptr<Walker> walker;
    std::unique_ptr<RouteTrail> trail;
};

TEST_F(TrailTest, LaysOutOnePairPerStepRevealsThemOneByOneShowsThemAllAndClears) {
    trail->LayOut();
    EXPECT_EQ(walker->trailShown, 1);
    EXPECT_EQ(walker->route.footprintsPlaced, 3);  // the turn adds no step
    // Laying out alone shows nothing: after five ticks every picture is still the blank sprite.
    fx.RunTicks(5);
    for (size_t j = 0; j < 3; ++j) {
        EXPECT_EQ(Footprint(j)->spriteId, test::kBlankSprite) << j;
        EXPECT_EQ(Arrow(j)->spriteId, test::kBlankSprite) << j;
    }
    // The walked step is recoloured, the steps ahead are not.
    ASSERT_NE(Arrow(0)->RemapTable(), nullptr);
    EXPECT_EQ(Arrow(0)->RemapTable()[10 + 36], 10 + 38);
    EXPECT_EQ(Arrow(0)->RemapTable()[10 + 37], 10 + 39);
    ASSERT_NE(Footprint(0)->RemapTable(), nullptr);
    EXPECT_EQ(Arrow(1)->RemapTable(), nullptr);

    // Seventy ticks give the reveal time to show the first two steps.
    trail->Reveal(2);
    fx.RunTicks(70);
    EXPECT_EQ(walker->trailStepsShown, 2);
    EXPECT_EQ(Arrow(0)->spriteId, 4000 + RouteTrail::kArrowNorthSouth);
    EXPECT_EQ(Arrow(0)->Position(), (Point{482, 157}));
    // The walker stands past step 0, so its footprint falls behind the line of sight and stays
    // blank.
    EXPECT_EQ(Footprint(0)->spriteId, test::kBlankSprite);  // behind the walker
    EXPECT_EQ(Arrow(1)->spriteId, 4000 + RouteTrail::kArrowEastWest);
    EXPECT_EQ(Arrow(1)->Position(), (Point{482, 157}));  // cell (3, 4), east-west
    // Step 1, (3, 4) to (4, 4), crosses the walker's line of sight on its own row. That makes
    // orientation 1, column 4, row 0, which is record 48.
    const TrailPicture across = PictureOfRecord(32 + 4 * 4 + 0);
    EXPECT_EQ(Footprint(1)->spriteId, 4000 + across.sprite);
    EXPECT_EQ(Footprint(1)->Position(), (Point{across.x, across.y}));
    EXPECT_EQ(Arrow(2)->spriteId, test::kBlankSprite);

    // Step 2, (4, 4) to (5, 4), is one column further right: record 32 + 5 * 4 + 0 = 52.
    trail->ShowWhole();
    fx.RunTicks(2);
    EXPECT_EQ(Arrow(2)->spriteId, 4000 + RouteTrail::kArrowEastWest);
    EXPECT_EQ(Footprint(2)->spriteId, 4000 + PictureOfRecord(32 + 5 * 4 + 0).sprite);

    // Clearing resets both counters, blanks every picture and drops the remap tables, including
    // step 0's.
    trail->ClearIfShown();
    fx.RunTicks(2);
    EXPECT_EQ(walker->trailShown, 0);
    EXPECT_EQ(walker->route.footprintsPlaced, 0);
    for (size_t j = 0; j < 3; ++j) {
        EXPECT_EQ(Footprint(j)->spriteId, test::kBlankSprite) << j;
        EXPECT_EQ(Arrow(j)->spriteId, test::kBlankSprite) << j;
        EXPECT_EQ(Arrow(j)->RemapTable(), nullptr) << j;
    }
}

TEST_F(TrailTest, LayingOutAgainDropsTheEarlierPicturesWaits) {
    trail->LayOut();
    fx.RunTicks(3);
    // The second LayOut comes while the first layout's pictures are still waiting to be revealed.
    trail->LayOut();
    fx.RunTicks(3);
    trail->ShowWhole();
    fx.RunTicks(2);
    // One signal each releases the second layout's pictures: nothing of the first waits.
    for (size_t j = 0; j < 3; ++j) EXPECT_EQ(Arrow(j)->Status(), 1) << j;
}

TEST_F(TrailTest, TheFlashMarksTheCursorCellUntilCleared) {
    // The cursor cell is the walker's cell (3, 4), set in SetUp.
    trail->FlashCursorCell();
    fx.RunTicks(2);
    // Cell (3, 4) is at (484, 158) on the map.
    EXPECT_EQ(walker->route.marker->spriteId, 4000 + RouteTrail::kFlashAfterSprite);
    EXPECT_EQ(walker->route.marker->Position(), (Point{482, 157}));
    trail->ClearIfShown();
    fx.RunTicks(2);
    EXPECT_EQ(walker->route.marker->spriteId, test::kBlankSprite);
}

// ---- Clue lines ----

struct LinesCase {
    const char* what;
    // The puzzle's type, kind and value as ClueLinesFor takes them. In the cases, a go-to of kind
    // 0 uses its value as the marble colour.
    int16_t type, kind, value;
    // The words of a route puzzle. Some of them, such as 840 in the cases, produce no line.
    std::vector<int16_t> directions;
    std::vector<std::pair<int16_t, int16_t>> lines;  // (list, string)
    std::vector<int16_t> tops;                       // of all three places
    int16_t picture = ClueLayout::kNoPicture;        // the goal marble's colour
};

void PrintTo(const LinesCase& c, std::ostream* out) { *out << c.what; }

class ClueLines : public ::testing::TestWithParam<LinesCase> {};

// Lays out the clue for one puzzle, then checks the line count, each line's (list, string), and
// the rectangles of all three places.
TEST_P(ClueLines, NameTheGoalOrTheFirstThreeStepsInTheirPlaces) {
    const LinesCase& c = GetParam();
    const ClueLayout layout = ClueLinesFor({c.type, c.kind, c.value, c.directions});
    ASSERT_EQ(layout.count, static_cast<int>(c.lines.size()));
    for (size_t k = 0; k < c.lines.size(); ++k) {
        EXPECT_EQ(layout.lines[k].list, c.lines[k].first) << "line " << k;
        EXPECT_EQ(layout.lines[k].string, c.lines[k].second) << "line " << k;
    }
    // All three places are checked even when fewer lines are used, because their tops also move
    // with the line count.
    for (size_t k = 0; k < 3; ++k) {
        const VtrRect16& r = layout.lines[k].rect;
        EXPECT_EQ(r.left, 100);
        EXPECT_EQ(r.right, 240);
        EXPECT_EQ(r.top, c.tops[k]) << "line " << k;
        EXPECT_EQ(r.bottom, c.tops[k] + 20) << "line " << k;
    }
    EXPECT_EQ(layout.pictureColour, c.picture);
    if (c.picture != ClueLayout::kNoPicture) {
        // In the first of three places, above the lines.
        EXPECT_EQ(layout.pictureX, 170);
        EXPECT_EQ(layout.pictureY, 345);
    }
}

// Short aliases so each case fits on one line.
constexpr int16_t kGoTo = kPuzzleGoTo;
constexpr int16_t kRoute = kPuzzleRoute;

// In these cases, one line stands at 358, two at 345 and 373, and three (or none) at 335, 361 and
// 387. A marble picture at 345 pushes two lines down to 361 and 387.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClueLines,
    ::testing::Values(
        LinesCase{"green marble", kGoTo, 0, 3, {}, {{800, 4}, {800, 14}}, {361, 387, 387}, 3},
        LinesCase{"red marble", kGoTo, 0, 0, {}, {{800, 1}, {800, 14}}, {361, 387, 387}, 0},
        LinesCase{"teddy", kGoTo, 1, 620, {}, {{800, 13}, {800, 14}}, {345, 373, 387}},
        LinesCase{"kite", kGoTo, 1, 715, {}, {{800, 12}, {800, 14}}, {345, 373, 387}},
        LinesCase{"drum", kGoTo, 1, 955, {}, {{800, 11}, {800, 14}}, {345, 373, 387}},
        LinesCase{"duck", kGoTo, 1, 975, {}, {{800, 10}, {800, 14}}, {345, 373, 387}},
        LinesCase{"unnamed object", kGoTo, 1, 500, {}, {{800, 14}}, {358, 361, 387}},
        LinesCase{"one step", kRoute, 0, 0, {803, 840}, {{801, 2}}, {358, 361, 387}},
        LinesCase{"two steps", kRoute, 0, 0, {803, 806}, {{801, 2}, {801, 5}}, {345, 373, 387}},
        LinesCase{"three with the then-turns", kRoute, 0, 0, {818, 831, 832}, {{801, 17}, {801, 21}, {801, 22}},
                  {335, 361, 387}},
        LinesCase{"more than three: the first three", kRoute, 0, 0, {803, 822, 816, 823, 810},
                  {{801, 2}, {801, 21}, {801, 15}}, {335, 361, 387}},
        LinesCase{"words that are no step", kRoute, 0, 0, {830, 811, 840}, {{801, 10}}, {358, 361, 387}},
        LinesCase{"no steps", kRoute, 0, 0, {840}, {}, {335, 361, 387}},
        LinesCase{"a type no kind has reads as go-to", 2, 0, 3, {803}, {{800, 4}, {800, 14}}, {361, 387, 387}, 3}));

// ---- Praise and replies ----

TEST(PraiseRotation, NeverRepeatsAndReachesEveryOtherPraise) {
    // For each last praise, five draws must give five different praises, all differing from the
    // last. That can only hold with at least six praises.
    for (int16_t last = 0; last < PraiseReplies::kPraiseCount; ++last) {
        std::vector<int16_t> reached;
        for (int16_t draw = 0; draw < 5; ++draw) {
            const int16_t next = NextPraise(last, draw);
            EXPECT_NE(next, last) << "last " << last << " draw " << draw;
            EXPECT_GE(next, 0);
            EXPECT_LT(next, PraiseReplies::kPraiseCount);
            reached.push_back(next);
        }
        std::sort(reached.begin(), reached.end());
        EXPECT_EQ(std::unique(reached.begin(), reached.end()), reached.end());
    }
}

TEST(WrongReplyRotation, SetAAlternatesSetBNeverRepeats) {
    int16_t last = 0;
    std::vector<int16_t> setA;
    // Starting from reply 0, set A with draw 0 alternates between its two replies: 1, 0, 1, 0.
    for (int n = 0; n < 4; ++n) setA.push_back(last = NextWrongReply(0, last, 0));
    EXPECT_EQ(setA, (std::vector<int16_t>{1, 0, 1, 0}));
    // Set B is checked from every previous reply with two draws; each must land on a different
    // reply within set B's range.
    for (int16_t previous = 0; previous < PraiseReplies::kRepliesB; ++previous) {
        for (int16_t draw = 0; draw < 2; ++draw) {
            const int16_t next = NextWrongReply(1, previous, draw);
            EXPECT_NE(next, previous);
            EXPECT_GE(next, 0);
            EXPECT_LT(next, PraiseReplies::kRepliesB);
        }
    }
    // Coming from set B's third reply, set A still answers with one of its two.
    EXPECT_EQ(NextWrongReply(0, 2, 0), 1);
}

// ---- The trace ----

TEST(ClueTrace, WritesTheSoundsAsAnArray) {
    // A span of int16 values is written as a JSON array.
    const std::vector<int16_t> sounds{833, 841};
    EXPECT_EQ(TraceLine(5, "clue", {{"sounds", std::span<const int16_t>(sounds)}}),
              R"({"t":5,"event":"clue","sounds":[833,841]})");
    // An empty span becomes [], not a missing field.
    EXPECT_EQ(TraceLine(5, "clue", {{"sounds", std::span<const int16_t>()}}), R"({"t":5,"event":"clue","sounds":[]})");
}

// ---- Reward preloads ----

std::vector<uint8_t> Ani(std::initializer_list<std::pair<int16_t, uint32_t>> records) {
    // Each record is six bytes: a little-endian int16 opcode followed by a little-endian uint32
    // operand.
    std::vector<uint8_t> out;
    for (const auto& [opcode, operand] : records) {
        le::AppendS16(out, opcode);
        le::AppendU32(out, operand);
    }
    return out;
}

TEST(RewardPreloads, CollectSpritesAndSoundsUpToTheEndMarker) {
    // The wait and move records add nothing. A sound played on a channel counts as a sound. Only
    // the low 16 bits of a sprite operand count, so 0xFFFF0000 | 306 gives 306. The records after
    // AI_EMPTY (999 and 999) must not be collected.
    const auto item = Ani({{AI_SET_SPRITE, 305},
                           {AI_PLAY_SOUND, 700},
                           {AI_WAIT, 3},
                           {AI_MOVE_TO, 0x00100020},
                           {AI_PLAY_ON_CHANNEL, 701},
                           {AI_SET_SPRITE, 0xFFFF0000u | 306},
                           {AI_EMPTY, 0},
                           {AI_SET_SPRITE, 999},
                           {AI_PLAY_SOUND, 999}});
    const ScriptPreloads p = PreloadsOf(item);
    EXPECT_EQ(p.sprites, (std::vector<int16_t>{305, 306}));
    EXPECT_EQ(p.sounds, (std::vector<int16_t>{700, 701}));
}

TEST(RewardPreloads, StopAtTheItemsEndAndIgnoreAPartialRecord) {
    // Two whole records followed by three stray bytes, fewer than a record's six.
    auto item = Ani({{AI_SET_SPRITE, 310}, {AI_PLAY_SOUND, 702}});
    item.push_back(AI_SET_SPRITE);
    item.push_back(0);
    item.push_back(0x37);
    // The partial record at the end adds no sprite.
    const ScriptPreloads p = PreloadsOf(item);
    EXPECT_EQ(p.sprites, (std::vector<int16_t>{310}));
    EXPECT_EQ(p.sounds, (std::vector<int16_t>{702}));
    // Empty input gives empty lists.
    EXPECT_TRUE(PreloadsOf({}).sprites.empty());
}

}  // namespace
