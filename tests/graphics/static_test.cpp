// SPDX-License-Identifier: GPL-3.0-or-later
// Static pictures: placement, the backdrop, drawing and click tests.

#include <gtest/gtest.h>

#include "engine/ModuleHandlers.h"
#include "graphics/DirtyList.h"
#include "graphics/Static.h"
#include "tests/graphics/GraphicsFixture.h"

namespace {

using gfx_test::EngineTest;
using gfx_test::TestSprite;

// Each call of AcceptClick adds the number it was given, paired with 0. SetUp clears it before
// every test.
std::vector<std::pair<int, int>> clicks;
// Accepts every click by returning 1. Picture 4030 reaches it as 30.
int16_t AcceptClick(CVtrStatic* /*picture*/, int number) {
    clicks.push_back({number, 0});
    return 1;
}

class StaticTest : public EngineTest {
protected:
    // The base SetUp runs before Start. handlers belongs to the fixture and the engine keeps only
    // a pointer to it, so it must outlive the engine's use.
    void SetUp() override {
        EngineTest::SetUp();
        Start();
        clicks.clear();
        handlers.StaticClicked = AcceptClick;
        engine->module.handlers = &handlers;
    }
    // Adds a static of picture number placed at point to the engine's table.
    CVtrStatic* AddStatic(Point point, int number) {
        // The table takes ownership. The returned pointer is valid only while the static stays in
        // the table.
        auto picture = std::make_unique<CVtrStatic>(&engine->spriteHost);
        picture->Setup(point, number, 0);
        CVtrStatic* raw = picture.get();
        engine->display.statics->Add(std::move(picture));
        return raw;
    }
    ModuleHandlers handlers;
};

TEST_F(StaticTest, PictureNumberTwoMeansNoPicture) {
    // Sprite 4002 exists, yet picture number 4002 leaves sprite null. Nothing is drawn at (12, 12)
    // and neither click mode reaches the handler.
    sprites[4002] = TestSprite::Block(10, 10, 5);
    CVtrStatic* none = AddStatic({10, 10}, 4002);
    EXPECT_EQ(none->sprite, nullptr);
    engine->DrawStatics(*engine->display.backdropSurface, false);
    EXPECT_EQ(engine->display.backdropSurface->GetPixelXY(12, 12), 0);
    EXPECT_FALSE(engine->ClickStatics({12, 12}, true));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(StaticTest, SetPictureKeepsThePlacementPoint) {
    // The position is the placement point less the sprite's offset: (100, 50) less (1, 1) gives
    // (99, 49). After SetPicture, (100, 50) less (5, 3) gives (95, 47). Drawing starts exactly at
    // (95, 47) and not one pixel to the left.
    sprites[4010] = TestSprite::Block(4, 4, 1, {1, 1});
    sprites[4011] = TestSprite::Block(8, 8, 2, {5, 3});
    CVtrStatic picture(&engine->spriteHost);
    picture.Setup({100, 50}, 4010, 0);
    EXPECT_EQ((Point{picture.x, picture.y}), (Point{99, 49}));
    picture.SetPicture(4011);
    EXPECT_EQ((Point{picture.x, picture.y}), (Point{95, 47}));
    picture.DrawInto(*engine->display.backdropSurface, {0, 0, 640, 480});
    EXPECT_EQ(engine->display.backdropSurface->GetPixelXY(95, 47), 2);
    EXPECT_EQ(engine->display.backdropSurface->GetPixelXY(94, 47), 0);
}

TEST_F(StaticTest, ShowingABackdropDrawsItOpaqueAndDirtiesTheScreen) {
    // ShowBackdrop records 4000 as sceneBase and draws the sprite opaque, so its '.' at (1, 0)
    // overwrites the 9 with 0. The whole 640 x 480 screen becomes the single dirty rectangle.
    sprites[4000] = std::make_unique<TestSprite>(std::vector<std::string>{"1.", ".2"});
    engine->display.backdropSurface->Fill(9);
    engine->ShowBackdrop(4000);
    EXPECT_EQ(engine->display.sceneBase, 4000);
    EXPECT_FALSE(sprites[4000]->Transparent());
    EXPECT_EQ(engine->display.backdropSurface->GetPixelXY(1, 0), 0);  // drawn although 0
    EXPECT_EQ(engine->display.backdropSurface->GetPixelXY(1, 1), 2);
    ASSERT_EQ(engine->display.dirtyList->Size(), 1u);
    EXPECT_EQ(engine->display.dirtyList->Rects()[0], (Rect{0, 0, 640, 480}));
}

TEST_F(StaticTest, DrawStaticsPaintsFromTheLastToTheFirstAndInvalidates) {
    // The statics overlap at 5..9. The last added is drawn first, so the first added ends on top
    // at (7, 7). The dirty rectangle is the union, (0, 0) to (15, 15).
    sprites[4020] = TestSprite::Block(10, 10, 3);
    sprites[4021] = TestSprite::Block(10, 10, 4);
    AddStatic({0, 0}, 4020);
    AddStatic({5, 5}, 4021);
    engine->DrawStatics(*engine->display.backdropSurface, false);
    EXPECT_EQ(engine->display.backdropSurface->GetPixelXY(7, 7), 3);  // the first one ends on top
    EXPECT_EQ(engine->display.backdropSurface->GetPixelXY(12, 12), 4);
    EXPECT_EQ(engine->display.dirtyList->Rects()[0], (Rect{0, 0, 15, 15}));
}

TEST_F(StaticTest, ExactClicksNeedAPixel) {
    // An exact click counts only on a coloured pixel. (200, 200) is '5', while (201, 200) is
    // transparent.
    sprites[4030] = std::make_unique<TestSprite>(std::vector<std::string>{"5.", ".."});
    AddStatic({200, 200}, 4030);
    EXPECT_FALSE(engine->ClickStatics({201, 200}, false));
    EXPECT_TRUE(engine->ClickStatics({200, 200}, false));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].first, 30);
}

// Distance of the click from the block's edge, and whether a near click should reach the handler.
struct NearCase {
    int distance;
    bool offered;
};
class NearClickTest : public StaticTest, public ::testing::WithParamInterface<NearCase> {};

TEST_P(NearClickTest, OfferedWithinEightPixels) {
    // The 20 x 20 block covers 100..119 both ways. The points lie d pixels outside it to the left,
    // right, below and diagonally. A near click is accepted up to 8 pixels away, while an exact
    // click outside the block never is.
    sprites[4040] = TestSprite::Block(20, 20, 6);
    AddStatic({100, 100}, 4040);
    const int d = GetParam().distance;
    for (Point p : {Point{100 - d, 110}, Point{119 + d, 110}, Point{110, 119 + d}, Point{100 - d, 100 - d}}) {
        clicks.clear();
        EXPECT_EQ(engine->ClickStatics(p, true), GetParam().offered) << p.x << "," << p.y;
        EXPECT_FALSE(engine->ClickStatics(p, false));
    }
}
INSTANTIATE_TEST_SUITE_P(Distances, NearClickTest,
                         ::testing::Values(NearCase{1, true}, NearCase{8, true}, NearCase{9, false}));

TEST_F(StaticTest, ANearHitOnTheFrameButNotAPixelEndsThatStaticsSearch) {
    // The ring point nearest first in order lies on a transparent pixel.
    sprites[4050] = std::make_unique<TestSprite>(std::vector<std::string>{"..", ".7"});
    // The only coloured pixel is (51, 51), which is within reach of (49, 49), yet the click fails.
    AddStatic({50, 50}, 4050);
    EXPECT_FALSE(engine->ClickStatics({49, 49}, true));  // first ring point in frame: (50, 50), index 0
    EXPECT_TRUE(clicks.empty());
}

TEST(StaticTableTest, SlotsLinkAndReturnToTheFreeList) {
    // The table holds three slots. Add returns the slot index, or -1 once full. Slots stay in an
    // ordered chain walked by First/Next and Last/Previous, and Remove joins the neighbours. A
    // freed slot is reused and appended at the end. RemoveAll empties every slot, so At returns
    // null.
    StaticTable table(3);
    int a = table.Add(std::make_unique<CVtrStatic>());
    int b = table.Add(std::make_unique<CVtrStatic>());
    int c = table.Add(std::make_unique<CVtrStatic>());
    EXPECT_EQ(table.Add(std::make_unique<CVtrStatic>()), -1);  // full
    EXPECT_EQ(table.First(), a);
    EXPECT_EQ(table.Last(), c);
    table.Remove(b);
    EXPECT_EQ(table.Next(a), c);
    EXPECT_EQ(table.Previous(c), a);
    EXPECT_EQ(table.Add(std::make_unique<CVtrStatic>()), b);  // the freed slot again, now last
    EXPECT_EQ(table.Last(), b);
    table.RemoveAll();
    EXPECT_TRUE(table.Empty());
    EXPECT_EQ(table.At(a), nullptr);
}

}  // namespace
