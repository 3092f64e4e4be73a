// SPDX-License-Identifier: GPL-3.0-or-later
// The walker and both views on the title data the builder makes: every picture
// that a standing view, a step, a quarter turn and a half turn ask for exists, and
// the corner case at (0, 0) facing east shows the right fence.

#include <gtest/gtest.h>

#include <set>

#include "activity/Walker.h"
#include "calls/VtrCalls.h"
#include "sprites/core/VtrAnim.h"
#include "tests/activity/FieldTitle.h"

namespace {

class WalkerOnTitleData : public ::testing::Test {
protected:
    void SetUp() override {
        walker = std::make_unique<Walker>();
        // Any picture asked for but not found, on any tick.
        fx.onTick = [this](uint32_t) {
            std::vector<CVtrAnim*> pictures{walker->view.horizon, walker->view.ground, walker->view.nearWall,
                                            walker->view.rightWall, walker->view.leftWall, walker->figure.marker,
                                            walker->compass.anim};
            for (int slot = 0; slot < kMarbleSlots; ++slot)
                if (Marble* m = walker->field.MarbleInSlot(slot)) pictures.push_back(m->viewAnim);
            for (CVtrAnim* anim : pictures)
                if (anim->spriteId % 1000 != 2 && !anim->Sprite()) missing.insert(anim->spriteId);
        };
    }
    void TearDown() override {
        fx.onTick = nullptr;
        walker.reset();
    }

    test::FieldTitle fx{std::string(TITLE_DATA_DIR)};
    std::unique_ptr<Walker> walker;
    std::set<int32_t> missing;
};

TEST_F(WalkerOnTitleData, AtTheCornerFacingEastTheRightFenceShows) {
    walker->SetPosition({0, 0}, kEast);
    walker->DrawStandingView();
    fx.RunTicks(2);
    EXPECT_EQ(walker->view.rightWall->spriteId, 4095);
    EXPECT_EQ(walker->view.rightWall->Position(), (Point{212, 133}));
    EXPECT_NE(walker->view.rightWall->Sprite(), nullptr);
    EXPECT_NE(walker->view.ground->Sprite(), nullptr);
    EXPECT_NE(walker->view.horizon->Sprite(), nullptr);
    EXPECT_TRUE(missing.empty());
}

TEST_F(WalkerOnTitleData, EveryFrameOfAWalkFindsItsPictures) {
    walker->SetPosition({4, 4}, kNorth);
    walker->RebuildForFreeWalk();
    fx.RunTicks(2);
    // Steps, both turning buttons, quarter and half turns by the arrows, from cells
    // near and far from the fence.
    const int presses[] = {kButtonForward, kButtonForward, kButtonTurnRight, kButtonForward, kSouth, kWest,
                           kButtonTurnLeft, kButtonTurnLeft, kEast, kNorth, kButtonForward, kButtonForward};
    for (int press : presses) {
        walker->Move(press);
        if (walker->OnMarble()) walker->Collect(true);
    }
    EXPECT_TRUE(missing.empty()) << "first missing sprite " << (missing.empty() ? 0 : *missing.begin());
    EXPECT_EQ(walker->MarbleCount() > 0, true);
}

}  // namespace
