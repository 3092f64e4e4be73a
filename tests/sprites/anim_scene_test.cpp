// SPDX-License-Identifier: GPL-3.0-or-later
// Animations on the screen: the areas they invalidate, drawing in list order into
// the dirty areas only (through a remap table), and click tests with the near
// search around the point.

#include <gtest/gtest.h>

#include "graphics/DibG.h"
#include "graphics/DirtyList.h"
#include "tests/sprites/AnimFixture.h"

namespace {

using test::AnimFixture;

// 10 x 10, transparent but for the pixel at (6, 5).
uint8_t OnePixel(int x, int y) { return (x == 6 && y == 5) ? 30 : 0; }

int gClicks = 0;
CVtrAnim* gClickedAnim = nullptr;
int gSpriteNumber = -1;
CVtrAnim* gDeclines = nullptr;

int16_t TakeAnimClick(CVtrAnim* anim, int sprite) {
    ++gClicks;
    gSpriteNumber = sprite;
    if (anim == gDeclines) return 0;
    gClickedAnim = anim;
    return 1;
}

class AnimSceneTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        OpenModule4([](ResFileWriter& w) { w.Add("SPR", 4008, test::PlainSprite(10, 10, test::SpritePixels(10, 10, OnePixel))); });
        fx.title->display.dirtyList = std::make_unique<DirtyList>(Rect{0, 0, 640, 480});
        handlers.SpriteClicked = TakeAnimClick;
        gClicks = 0;
        gClickedAnim = gDeclines = nullptr;
        gSpriteNumber = -1;
    }
    DirtyList& dirty() { return *fx.title->display.dirtyList; }
};

TEST_F(AnimSceneTest, CreatingMovingAndClippingInvalidateTheCoveredAreas) {
    CVtrAnim* a = anims().Create(4005, {100, 50});
    EXPECT_EQ(dirty().Rects(), (std::vector<Rect>{{100, 50, 110, 60}}));
    dirty().RemoveAll();
    a->AddInstrXY(AI_MOVE_BY, 20, 0);
    a->Step(1);
    EXPECT_EQ(dirty().Size(), 2u);
    EXPECT_TRUE(dirty().Intersects({100, 50, 101, 51}));
    EXPECT_TRUE(dirty().Intersects({129, 59, 130, 60}));
    dirty().RemoveAll();
    a->SetClip({0, 0, 125, 480});
    EXPECT_EQ(dirty().Rects(), (std::vector<Rect>{{120, 50, 130, 60}}));  // before, then after (inside)
    dirty().RemoveAll();
    a->Invalidate();
    EXPECT_EQ(dirty().Rects(), (std::vector<Rect>{{120, 50, 125, 60}}));
}

// Without these the screen kept a deleted animation's picture, or a recoloured one,
// until something else happened to redraw that place.
TEST_F(AnimSceneTest, DeletingAndDroppingARemapInvalidateThePicture) {
    CVtrAnim* a = anims().Create(4005, {100, 50});
    uint8_t pairs[] = {1, 0, 10, 11};
    a->SetRemap(pairs, sizeof pairs);
    dirty().RemoveAll();
    a->SetRemap(nullptr, 0);
    EXPECT_EQ(dirty().Rects(), (std::vector<Rect>{{100, 50, 110, 60}}));
    dirty().RemoveAll();
    a->SetRemap(nullptr, 0);  // nothing to drop: nothing changes on the screen
    EXPECT_TRUE(dirty().Empty());
    anims().Delete(a);
    EXPECT_EQ(dirty().Rects(), (std::vector<Rect>{{100, 50, 110, 60}}));
}

TEST_F(AnimSceneTest, SpriteOriginMovesTheCoveredArea) {
    static_cast<CSprite*>(cache().GetSprite(4005, 1))->originX = 5;
    static_cast<CSprite*>(cache().GetSprite(4005, 1))->originY = 10;
    CVtrAnim* a = anims().Create(4005, {100, 50});
    EXPECT_EQ(a->CoveredRect(), (Rect{95, 40, 105, 50}));
    EXPECT_TRUE(a->HitsPoint({95, 40}, true));
    EXPECT_FALSE(a->HitsPoint({105, 45}, false));
}

TEST_F(AnimSceneTest, AnimationWithoutSpriteInvalidatesAndDrawsNothing) {
    CVtrAnim* a = anims().Create(4002, {100, 50});
    a->AddInstr(AI_MOVE_BY, CAnimInstr::PackXY(3, 3));
    a->Step(1);
    EXPECT_TRUE(dirty().Empty());
    EXPECT_TRUE(a->CoveredRect().IsEmpty());
}

class AnimDrawTest : public AnimSceneTest {
protected:
    void SetUp() override {
        AnimSceneTest::SetUp();
        surface.Create(640, 480, nullptr);
        surface.Fill(0);
    }
    CDibG surface;
};

TEST_F(AnimDrawTest, LaterAnimationsAreDrawnOverEarlierOnes) {
    anims().Create(4005, {100, 50});
    anims().Create(4006, {105, 52});
    anims().DrawAll(surface, dirty());
    EXPECT_EQ(surface.GetPixelXY(101, 51), 20);
    EXPECT_EQ(surface.GetPixelXY(106, 53), 21);
    EXPECT_EQ(surface.GetPixelXY(110, 51), 0);
}

TEST_F(AnimDrawTest, OnlyTheDirtyAreasAreDrawn) {
    anims().Create(4005, {100, 50});
    dirty().RemoveAll();
    dirty().Add({100, 50, 103, 53});
    dirty().Add({108, 58, 200, 200});
    anims().DrawAll(surface, dirty());
    EXPECT_EQ(surface.GetPixelXY(100, 50), 20);
    EXPECT_EQ(surface.GetPixelXY(109, 59), 20);
    // Inside the union of the two cuts, (100,50)-(110,60), everything is drawn.
    EXPECT_EQ(surface.GetPixelXY(105, 55), 20);
    dirty().RemoveAll();
    dirty().Add({300, 300, 310, 310});
    surface.Fill(0);
    anims().DrawAll(surface, dirty());
    EXPECT_EQ(surface.GetPixelXY(105, 55), 0);
}

TEST_F(AnimDrawTest, ClipRectangleAndRemapTableApply) {
    CVtrAnim* a = anims().Create(4005, {100, 50});
    a->SetClip({0, 0, 105, 480});
    uint8_t pairs[] = {1, 0, 10, 15};  // colour 20 (10 + base) becomes 25
    a->SetRemap(pairs, sizeof pairs);
    anims().DrawAll(surface, dirty());
    EXPECT_EQ(surface.GetPixelXY(104, 55), 25);
    EXPECT_EQ(surface.GetPixelXY(105, 55), 0);
}

TEST_F(AnimSceneTest, ClickOnAnOpaquePixelGoesToTheModuleWithTheSpriteNumber) {
    CVtrAnim* a = anims().Create(4005, {100, 50});
    EXPECT_EQ(anims().HitTest({105, 55}, false), 1);
    EXPECT_EQ(gClickedAnim, a);
    EXPECT_EQ(gSpriteNumber, 5);
    EXPECT_EQ(anims().HitTest({110, 55}, false), 0);  // right edge excluded
}

TEST_F(AnimSceneTest, TopmostAnimationIsAskedFirstAndMayDecline) {
    CVtrAnim* under = anims().Create(4005, {100, 50});
    CVtrAnim* over = anims().Create(4005, {102, 52});
    EXPECT_EQ(anims().HitTest({105, 55}, false), 1);
    EXPECT_EQ(gClickedAnim, over);
    gDeclines = over;
    EXPECT_EQ(anims().HitTest({105, 55}, false), 1);
    EXPECT_EQ(gClickedAnim, under);
    EXPECT_EQ(gClicks, 3);
}

TEST_F(AnimSceneTest, NoHandlerMeansNoHit) {
    handlers.SpriteClicked = nullptr;
    anims().Create(4005, {100, 50});
    EXPECT_EQ(anims().HitTest({105, 55}, true), 0);
}

TEST_F(AnimSceneTest, ClickFiveLeftOfAnOpaqueEdgeHitsOnlyInTheNearPass) {
    CVtrAnim* a = anims().Create(4005, {100, 50});
    EXPECT_EQ(anims().HitTest({95, 55}, false), 0);
    EXPECT_EQ(gClicks, 0);
    EXPECT_EQ(anims().HitTest({95, 55}, true), 1);
    EXPECT_EQ(gClickedAnim, a);
    EXPECT_EQ(anims().HitTest({92, 55}, true), 1);  // ring 8, the widest
    EXPECT_EQ(anims().HitTest({91, 55}, true), 0);
}

TEST_F(AnimSceneTest, FirstRingPointInsideTheFrameDecidesEvenOnATransparentPixel) {
    anims().Create(4008, {100, 50});
    // (105, 55) is transparent; ring 1 starts at (104, 54), inside the frame and
    // transparent, so the opaque (106, 55) later in the ring is never tried.
    EXPECT_EQ(anims().HitTest({105, 55}, true), 0);
    EXPECT_EQ(gClicks, 0);
    // From (107, 56), ring 1's first point is the opaque (106, 55) itself.
    EXPECT_EQ(anims().HitTest({107, 56}, true), 1);
}

TEST_F(AnimSceneTest, NearSearchStaysInsideTheClip) {
    CVtrAnim* a = anims().Create(4005, {100, 50});
    a->SetClip({100, 50, 103, 480});
    EXPECT_EQ(anims().HitTest({105, 55}, false), 0);  // on the sprite, outside the clip
    EXPECT_EQ(anims().HitTest({105, 55}, true), 1);   // ring 3 reaches (102, 52), inside
    EXPECT_EQ(anims().HitTest({112, 55}, true), 0);   // ring 8 from here stays outside the clip
}

TEST_F(AnimSceneTest, ClickHandlerThatDeletesAnimationsDuringTheTest) {
    handlers.SpriteClicked = [](CVtrAnim*, int) -> int16_t {
        theEngine->module.anims->DeleteAll();
        return 0;
    };
    anims().Create(4005, {100, 50});
    anims().Create(4005, {100, 50});
    EXPECT_EQ(anims().HitTest({105, 55}, true), 0);
    EXPECT_EQ(anims().Size(), 0u);
}

}  // namespace
