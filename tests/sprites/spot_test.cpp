// SPDX-License-Identifier: GPL-3.0-or-later
// Hot spots: rectangle edges, masks, the order of a module's list, handlers, and
// damaged "SP#" and "SPT" items.

#include <gtest/gtest.h>

#include "tests/sprites/AnimFixture.h"

namespace {

using test::AnimFixture;
using test::SpotListItem;
using test::SpotRecord;

// Tests CSpot and CSpotList: decoding hot-spot rectangles with optional bit masks, hit tests at
// their edges, handler calls on clicks, and loading a module's SP# list of SPT items. Decoded
// builds a spot numbered 4100 from a SpotRecord and shifts it by an origin. SpotListTest writes
// one list item and three SPT items, one of them too short, into module 4, then loads the list so
// each test starts from the same state. Handlers write the spot number into globals, so each test
// that reads them resets them first.
CSpot Decoded(const std::vector<uint8_t>& record, Point origin = {}) {
    CSpot spot(4100);
    EXPECT_TRUE(spot.Decode(record, origin));
    return spot;
}

// One case of the edge test: a point, and whether the 10,10 to 20,20 spot should report a hit
// there.
struct EdgeCase {
    Point p;
    bool hit;
};

class SpotEdgeTest : public ::testing::TestWithParam<EdgeCase> {};

// Left and top edges are inside and right and bottom are not: (19,19) hits, (20,15) and (15,20)
// miss, and (9,15) and (15,9) lie before the left and top edges.
TEST_P(SpotEdgeTest, RightAndBottomAreExcluded) {
    CSpot spot = Decoded(SpotRecord(10, 10, 20, 20));
    EXPECT_EQ(spot.HitTest(GetParam().p), GetParam().hit) << GetParam().p.x << "," << GetParam().p.y;
}

INSTANTIATE_TEST_SUITE_P(Points, SpotEdgeTest,
                         ::testing::Values(EdgeCase{{10, 10}, true}, EdgeCase{{19, 19}, true},
                                           EdgeCase{{20, 15}, false}, EdgeCase{{15, 20}, false},
                                           EdgeCase{{9, 15}, false}, EdgeCase{{15, 9}, false}));

// Mask bits run from each byte's high bit, leftmost pixel first. In row 0, 0x80 sets only x=0. In
// row 1, 0xFF 0xC0 sets ten bits, x=0..9, but x=9 lies on the excluded right edge.
TEST(Spot, MaskRowStartingWith0x80HasOnlyItsLeftmostPixel) {
    // 0..9 wide: the mask is 10 x 3 pixels (one more than the rectangle), rows of 2 bytes.
    CSpot spot = Decoded(SpotRecord(0, 0, 9, 2, {0x80, 0x00, 0xFF, 0xC0, 0x00, 0x40}));
    EXPECT_TRUE(spot.HitTest({0, 0}));
    for (int x = 1; x < 9; ++x) EXPECT_FALSE(spot.HitTest({x, 0})) << x;
    for (int x = 0; x < 9; ++x) EXPECT_TRUE(spot.HitTest({x, 1})) << x;
    EXPECT_FALSE(spot.HitTest({0, 2}));  // the mask's third row lies on the excluded bottom edge
}

TEST(Spot, MaskRowsAreRoundedUpToAnEvenByteCount) {
    // 17 pixels wide: 3 bytes a row, rounded up to 4.
    CSpot spot = Decoded(SpotRecord(0, 0, 16, 2, {0, 0, 0, 0, 0x80, 0, 0, 0}));
    EXPECT_EQ(spot.mask.RowBytes(), 4);
    // Row 0 is four zero bytes, so (0,0) misses; row 1 begins at byte 4 with 0x80, so (0,1) hits
    // only if rows are four bytes apart.
    EXPECT_FALSE(spot.HitTest({0, 0}));
    EXPECT_TRUE(spot.HitTest({0, 1}));
}

// Rows of 8 pixels take two bytes each, so the single 0xFF covers row 0 alone and everything after
// the record reads as zero; x=6 is the last pixel before the right edge at 7.
TEST(Spot, ShortMaskReadsTheRestAsZero) {
    CSpot spot = Decoded(SpotRecord(0, 0, 7, 7, {0xFF}));
    EXPECT_TRUE(spot.HitTest({7 - 1, 0}));
    EXPECT_FALSE(spot.HitTest({0, 1}));
    EXPECT_FALSE(spot.HitTest({6, 6}));
}

// Decode adds the origin to every edge, so 0,0,7,0 becomes 64,69,71,69, and a zero-height
// rectangle is still accepted. In the masked spot 0x40 sets only mask x=1, which lands at 65.
TEST(Spot, RectangleMovesWithTheSceneOrigin) {
    CSpot spot = Decoded(SpotRecord(0, 0, 7, 0, {0x40, 0}), {64, 69});
    EXPECT_EQ(spot.rect, (Rect{64, 69, 71, 69}));
    CSpot masked = Decoded(SpotRecord(0, 0, 8, 4, {0x40, 0}), {64, 69});
    EXPECT_TRUE(masked.HitTest({65, 69}));
    EXPECT_FALSE(masked.HitTest({64, 69}));
}

// A 7-byte record is too short. A left edge past the right, or a bottom above the top, gives no
// mask size. The full signed 16-bit range would need a 65536 x 65536-bit mask and is refused,
// while a 640 x 480 spot is accepted.
TEST(Spot, RecordsThatCannotMakeASpotAreRefused) {
    CSpot spot(4100);
    EXPECT_FALSE(spot.Decode(std::vector<uint8_t>(7, 0), {}));
    EXPECT_FALSE(spot.Decode(SpotRecord(10, 0, 5, 5, {0xFF}), {}));    // no width for a mask
    EXPECT_FALSE(spot.Decode(SpotRecord(0, 0, 5, -3, {0xFF}), {}));    // no height
    EXPECT_FALSE(spot.Decode(SpotRecord(-32768, -32768, 32767, 32767, {0xFF}), {}));  // 512 MB: damage
    EXPECT_TRUE(spot.Decode(SpotRecord(0, 0, 639, 479, {0xFF}), {}));                 // a whole screen
}

int gSpotClicked = -1;
int gOtherClicked = -1;
void TakeSpotClick(int number) { gSpotClicked = number; }
void TakeOtherClick(int number) { gOtherClicked = number; }

// Decode numbered the spot 4100, so the handler receives 100. (10,5) is on the excluded right
// edge, so that click is not taken and calls nothing.
TEST(Spot, ClickCallsTheHandlerWithTheNumberModulo1000) {
    gSpotClicked = -1;
    CSpot spot = Decoded(SpotRecord(0, 0, 10, 10));
    EXPECT_FALSE(spot.Click({5, 5}));  // no handler: not a click
    spot.handler = TakeSpotClick;
    EXPECT_FALSE(spot.Click({10, 5}));
    EXPECT_EQ(gSpotClicked, -1);
    EXPECT_TRUE(spot.Click({5, 5}));
    EXPECT_EQ(gSpotClicked, 100);
}

class SpotListTest : public AnimFixture {
protected:
    // Writes list 4000 and SPT items 4101 (0..50), 4102 (20..60) and 4103 (too short), lets the
    // caller add items, then loads the list and keeps LoadSpots' answer.
    void LoadWith(const std::vector<uint8_t>& list, const std::function<void(ResFileWriter&)>& more = {}) {
        OpenModule4([&](ResFileWriter& w) {
            w.Add("SP#", 4000, list);
            w.Add("SPT", 4101, SpotRecord(0, 0, 50, 50));
            w.Add("SPT", 4102, SpotRecord(20, 20, 60, 60));
            w.Add("SPT", 4103, std::vector<uint8_t>(5, 0));  // too short
            if (more) more(w);
        });
        // Zeroed before loading because spot rectangles are shifted by the origin; with it at zero
        // the spots keep their recorded coordinates.
        fx.title->display.originX = 0;
        fx.title->display.originY = 0;
        result = spots().LoadSpots(4000);
    }
    CSpotList& spots() { return *fx.title->module.spots; }
    int result = -1;
};

// 4104 has no item and 4103 is too short, so both are skipped without failing the load. The others
// keep list order, and Find answers null for a skipped number.
TEST_F(SpotListTest, LoadsInListOrderSkippingMissingAndDamagedSpots) {
    LoadWith(SpotListItem({4102, 4104, 4103, 4101}));
    EXPECT_EQ(result, 1);
    ASSERT_EQ(spots().Size(), 2u);
    EXPECT_EQ(spots().At(0)->number, 4102);
    EXPECT_EQ(spots().At(1)->number, 4101);
    EXPECT_EQ(spots().Find(4101), spots().At(1));
    EXPECT_EQ(spots().Find(4103), nullptr);
}

// (30,30) lies in both spots; 4102 is listed first and takes the click, so 4101's handler is not
// called. (5,5) lies only in 4101, and (70,70) in neither, which gives 0.
TEST_F(SpotListTest, FirstListedSpotTakesTheClick) {
    LoadWith(SpotListItem({4102, 4101}));
    gSpotClicked = gOtherClicked = -1;
    spots().Find(4101)->handler = TakeSpotClick;
    spots().Find(4102)->handler = TakeOtherClick;
    EXPECT_EQ(spots().Click({30, 30}), 1);
    EXPECT_EQ(gOtherClicked, 102);
    EXPECT_EQ(gSpotClicked, -1);
    EXPECT_EQ(spots().Click({5, 5}), 1);
    EXPECT_EQ(gSpotClicked, 101);
    EXPECT_EQ(spots().Click({70, 70}), 0);
}

// 4102 has no handler, so its Click is not taken and the list moves on to 4101, which also covers
// (30,30).
TEST_F(SpotListTest, SpotWithoutHandlerLetsTheNextOneTry) {
    LoadWith(SpotListItem({4102, 4101}));
    gSpotClicked = -1;
    spots().Find(4101)->handler = TakeSpotClick;
    EXPECT_EQ(spots().Click({30, 30}), 1);
    EXPECT_EQ(gSpotClicked, 101);
}

TEST_F(SpotListTest, TwoByteListIsEmpty) {
    LoadWith({0x05, 0x00});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(spots().Size(), 0u);
}

// ParseSpotIds reads two bytes per number, so a lone trailing byte, or a one-byte item, adds
// nothing.
TEST_F(SpotListTest, OddLengthListIgnoresItsLastByte) {
    auto list = SpotListItem({4101});
    list.push_back(0x66);
    LoadWith(list);
    ASSERT_EQ(spots().Size(), 1u);
    EXPECT_EQ(CSpotList::ParseSpotIds(std::vector<uint8_t>{1}).size(), 0u);
}

TEST_F(SpotListTest, MissingListLeavesTheModuleWithoutSpots) {
    OpenModule4();
    EXPECT_EQ(spots().LoadSpots(4000), 0);
    EXPECT_EQ(spots().Size(), 0u);
}

// The handler empties the list while Click is walking it. Click must stop rather than go on to
// 4102, and it still reports the click as taken.
TEST_F(SpotListTest, HandlerThatEmptiesTheListEndsTheClick) {
    LoadWith(SpotListItem({4101, 4102}));
    spots().Find(4101)->handler = [](int) { theEngine->module.spots->DeleteAll(); };
    EXPECT_EQ(spots().Click({30, 30}), 1);
    EXPECT_EQ(spots().Size(), 0u);
}

}  // namespace
