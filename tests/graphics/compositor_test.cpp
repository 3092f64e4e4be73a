// Dirty rectangles, composition and the screen transitions.

#include <gtest/gtest.h>

#include "graphics/DirtyList.h"
#include "graphics/Transition.h"
#include "platform/IndexScreen.h"
#include "platform/Platform.h"
#include "tests/graphics/GraphicsFixture.h"

namespace {

using gfx_test::EngineTest;
using gfx_test::TestSprite;

class DirtyListTest : public ::testing::Test {
protected:
    DirtyList list{{0, 0, 640, 480}};
};

TEST_F(DirtyListTest, OverlappingRectanglesMerge) {
    list.Add({10, 10, 20, 20});
    list.Add({15, 15, 30, 30});
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_EQ(list.Rects()[0], (Rect{10, 10, 30, 30}));
}

TEST_F(DirtyListTest, TouchingRectanglesStayApart) {
    list.Add({10, 10, 20, 20});
    list.Add({20, 20, 30, 30});
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_EQ(list.Rects()[0], (Rect{20, 20, 30, 30}));  // newest first
}

TEST_F(DirtyListTest, MergingRepeatsUntilNothingMeets) {
    list.Add({0, 0, 10, 10});
    list.Add({30, 0, 40, 10});
    list.Add({0, 20, 10, 30});
    // Meets the first; the union then meets the second and the third.
    list.Add({5, 5, 35, 25});
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_EQ(list.Rects()[0], (Rect{0, 0, 40, 30}));
}

TEST_F(DirtyListTest, EmptyAndOffScreenRectanglesAreDropped) {
    list.Add({700, 10, 800, 20});
    list.Add({-50, -50, 0, 0});
    list.Add({5, 5, 5, 9});
    EXPECT_TRUE(list.Empty());
    list.Add({600, 470, 700, 500});
    EXPECT_EQ(list.Rects()[0], (Rect{600, 470, 640, 480}));
}

TEST_F(DirtyListTest, ClipUnionCoalesceAndClipAll) {
    list.Add({0, 0, 10, 10});
    list.Add({20, 20, 30, 30});
    EXPECT_TRUE(list.Intersects({5, 5, 6, 6}));
    EXPECT_FALSE(list.Intersects({10, 10, 20, 20}));
    EXPECT_EQ(list.ClipUnion({5, 5, 25, 25}), (Rect{5, 5, 25, 25}));
    EXPECT_EQ(list.ClipUnion({8, 0, 22, 5}), (Rect{8, 0, 10, 5}));
    EXPECT_TRUE(list.ClipUnion({11, 11, 19, 19}).IsEmpty());
    list.ClipAll({0, 0, 15, 15});
    ASSERT_EQ(list.Size(), 1u);
    list.Add({20, 20, 30, 30});
    EXPECT_EQ(list.Coalesce(), (Rect{0, 0, 30, 30}));
    EXPECT_EQ(list.Size(), 1u);
}

class ComposeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
        // The backdrop holds a pattern, the view something else.
        CDibG& back = *engine->display.backdropSurface;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) back.SetPixelXY(x, y, static_cast<uint8_t>(1 + (x / 8 + y) % 200));
        View().FillRect({0, 0, 640, 480}, 250);
        View().ForgetHistory();
    }
    bool ViewMatchesWork(const Rect& r) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (View().Index(x, y) != engine->display.workSurface->GetPixelXY(x, y)) return false;
        return true;
    }
    bool ViewUntouched() {
        for (uint8_t i : View().Indices())
            if (i != 250) return false;
        return true;
    }
};

TEST_F(ComposeTest, WithoutRectanglesTheWholeScreenIsComposed) {
    engine->Compose(nullptr, 0);
    EXPECT_TRUE(ViewMatchesWork({0, 0, 640, 480}));
    EXPECT_EQ(engine->display.workSurface->GetPixelXY(100, 100), engine->display.backdropSurface->GetPixelXY(100, 100));
    EXPECT_TRUE(engine->display.dirtyList->Empty());
    EXPECT_GE(View().FlushCount(), 1);
}

TEST_F(ComposeTest, FlushRecomposesOnlyTheDirtyRectangles) {
    Rect a{10, 10, 50, 30};
    Rect b{300, 200, 310, 400};
    engine->Invalidate(&a);
    engine->Invalidate(&b);
    engine->Flush(0);
    EXPECT_TRUE(ViewMatchesWork(a));
    EXPECT_TRUE(ViewMatchesWork(b));
    EXPECT_EQ(View().Index(9, 9), 250);
    EXPECT_EQ(View().Index(50, 30), 250);
    EXPECT_EQ(View().Presented().size(), 2u);
    EXPECT_TRUE(engine->display.dirtyList->Empty());
}

TEST_F(ComposeTest, GivenRectanglesReplaceTheDirtyList) {
    Rect stale{0, 0, 5, 5};
    engine->Invalidate(&stale);
    DirtyList given{{0, 0, 640, 480}};
    given.Add({100, 100, 120, 120});
    engine->Compose(&given, 0);
    EXPECT_EQ(View().Index(0, 0), 250);
    EXPECT_TRUE(ViewMatchesWork({100, 100, 120, 120}));
}

TEST_F(ComposeTest, NothingHappensWhileLockedOrInTheAdultOptions) {
    for (int which = 0; which < 2; ++which) {
        engine->display.screenLocked = which == 0;
        engine->inAdultOptions = which == 1;
        engine->Compose(nullptr, 0);
        engine->Invalidate(nullptr);
        engine->Flush(0);
        EXPECT_TRUE(ViewUntouched()) << which;
        EXPECT_TRUE(View().Presented().empty());
    }
    // The screen lock belongs to whoever set it; the options flag is cleared by its owner.
    EXPECT_EQ(engine->display.screenLocked, 0);
}

TEST_F(ComposeTest, NotRunningStartsTheTitleInstead) {
    // The home module, which the activity plays, with what it cannot run without.
    test::AddActivityEssentials(module4);
    ASSERT_TRUE(module4.WriteFile(dir.File("MrblKnt4.res")));
    engine->running = false;
    engine->Compose(nullptr, 0);
    EXPECT_EQ(engine->running, 1);
    // Starting enters the home module, which composes its own first scene.
    EXPECT_EQ(engine->module.currentModule, engine->GetHomeModule());
    EXPECT_EQ(engine->display.screenLocked, 0);
}

TEST_F(ComposeTest, TheWantedPaletteIsSwitchedToFirst) {
    engine->display.wantedPaletteNumber = 4000;
    engine->Compose(nullptr, 0);  // no such item: the old palette stays
    EXPECT_EQ(engine->display.paletteNumber, 0);
    EXPECT_TRUE(ViewMatchesWork({0, 0, 640, 480}));
    // The scene palette is realised into the view.
    EXPECT_EQ(View().SystemPalette()[100], (Rgb{100, 155, 50}));
}

TEST_F(ComposeTest, ActiveCornerButtonsAreDrawnWhereDirty) {
    sprites[1] = TestSprite::Block(10, 10, 7, {5, 5});
    sprites[2] = TestSprite::Block(10, 10, 8, {5, 5});
    engine->input.backButton = {600, 440, 0, sprites[1].get(), sprites[2].get(), 1};
    engine->input.extraButton = {100, 440, 0, sprites[1].get(), nullptr, 0};  // inactive
    engine->Compose(nullptr, 0);
    EXPECT_EQ(View().Index(600, 440), 7);
    EXPECT_EQ(View().Index(595, 435), 7);
    EXPECT_EQ(View().Index(594, 435), engine->display.backdropSurface->GetPixelXY(594, 435));
    EXPECT_NE(View().Index(100, 440), 7);
    engine->input.backButton.state = 1;
    Rect corner{590, 430, 640, 480};
    engine->Invalidate(&corner);
    engine->Flush(0);
    EXPECT_EQ(View().Index(600, 440), 8);
}

TEST_F(ComposeTest, TransitionFivePresentsNothing) {
    engine->Compose(nullptr, kTransitionHold);
    EXPECT_TRUE(ViewUntouched());
    EXPECT_TRUE(View().Presented().empty());
    EXPECT_EQ(engine->display.workSurface->GetPixelXY(10, 10), engine->display.backdropSurface->GetPixelXY(10, 10));
}

TEST_F(ComposeTest, TransitionSixPresentsPlainly) {
    Rect r{40, 40, 80, 80};
    engine->Invalidate(&r);
    engine->Flush(6);
    EXPECT_TRUE(ViewMatchesWork(r));
    ASSERT_EQ(View().Presented().size(), 1u);
    EXPECT_EQ(View().Presented()[0], r);
    EXPECT_EQ(View().Index(0, 0), 250);
}

struct TransitionCase {
    int code;
    bool scrolls;
};

class TransitionTest : public ComposeTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(TransitionTest, EndsWithTheWholeNewPictureShown) {
    engine->display.workSurface->CopyFrom(*engine->display.backdropSurface, false);
    const int code = GetParam().code;
    EXPECT_EQ(engine->Transition(*engine->display.workSurface, static_cast<int16_t>(code)), 1);
    EXPECT_TRUE(ViewMatchesWork({0, 0, 640, 480}));
    EXPECT_EQ(View().Presented().back(), (Rect{0, 0, 640, 480}));
    EXPECT_GT(View().Presented().size(), 3u) << "no frames before the final picture";
    EXPECT_EQ(View().CopyCount() > 0, GetParam().scrolls);
}

INSTANTIATE_TEST_SUITE_P(Codes, TransitionTest,
                         ::testing::Values(TransitionCase{1, false}, TransitionCase{7, false}, TransitionCase{2, false},
                                           TransitionCase{3, false}, TransitionCase{8, false}, TransitionCase{9, true},
                                           TransitionCase{10, true}, TransitionCase{-1, true}, TransitionCase{-2, true}),
                         [](const auto& info) {
                             int c = info.param.code;
                             return c < 0 ? "Minus" + std::to_string(-c) : "Code" + std::to_string(c);
                         });

TEST_F(ComposeTest, UnhandledCodesAnswerZeroAndShowNothing) {
    for (int code : {4, 6, 11, -3}) {
        EXPECT_EQ(engine->Transition(*engine->display.workSurface, static_cast<int16_t>(code)), 0) << code;
    }
    EXPECT_TRUE(View().Presented().empty());
}

TEST_F(ComposeTest, TheFirstFramesOfAWipeAreAtTheLeftEdge) {
    engine->Transition(*engine->display.workSurface, kTransitionWipeRight);
    const auto& shown = View().Presented();
    ASSERT_GE(shown.size(), 3u);
    // The first frame finds its deadline reached and catches up: 8 + 2 wide.
    EXPECT_EQ(shown[0], (Rect{0, 0, 10, 480}));
    EXPECT_EQ(shown[1].left, 10);
}

TEST_F(ComposeTest, ASlowClockWidensTheSteps) {
    const size_t framesOnTime = [&] {
        engine->Transition(*engine->display.workSurface, kTransitionWipeRight);
        return View().Presented().size();
    }();
    View().ForgetHistory();
    // Every clock read now takes 40 ms, so every frame is late.
    platform::HeadlessClock slow(0, 40);
    RunTransition(View(), slow, *engine->display.workSurface, kTransitionWipeRight);
    const auto& shown = View().Presented();
    EXPECT_LT(shown.size(), framesOnTime);
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[1].Width(), 12);  // 8, then 2 more on each late frame
    EXPECT_EQ(shown[2].Width(), 14);
}

// Keeps the view as it was at every flush.
class FrameDisplay final : public platform::IndexScreen {
public:
    void Flush() override { frames.push_back(Indices()); }
    std::vector<std::vector<uint8_t>> frames;
};

TEST_F(ComposeTest, PushScrollsTheOldPictureAndBringsInTheNewOne) {
    FrameDisplay view;
    view.FillRect({0, 0, 640, 480}, 250);
    view.FillRect({20, 0, 21, 480}, 251);  // a marker column in the old picture
    RunTransition(view, *headless->clock, *engine->display.workSurface, kTransitionPushRight);
    ASSERT_GE(view.frames.size(), 2u);
    const auto& first = view.frames[0];
    const int s = 10;  // the first frame catches up: 8 + 2
    EXPECT_EQ(first[200 * 640 + 20 + s], 251);
    EXPECT_EQ(first[200 * 640 + 20], 250);
    // The new picture's rightmost strip enters at the left edge.
    for (int x = 0; x < s; ++x) EXPECT_EQ(first[200 * 640 + x], engine->display.workSurface->GetPixelXY(640 - s + x, 200));
    EXPECT_EQ(first[200 * 640 + s], 250);
}

TEST_F(ComposeTest, SlideFromTheRightMovesTwoPixelsAFrame) {
    FrameDisplay view;
    view.FillRect({0, 0, 640, 480}, 250);
    RunTransition(view, *headless->clock, *engine->display.workSurface, kTransitionSlideFromRight);
    ASSERT_EQ(view.frames.size(), 319u);  // x = 0, 2, ... 636
    const auto& third = view.frames[2];  // x = 4: the first 6 columns are in, at the right edge
    for (int x = 0; x < 6; ++x) EXPECT_EQ(third[100 * 640 + 634 + x], engine->display.workSurface->GetPixelXY(x, 100)) << x;
    EXPECT_EQ(third[100 * 640 + 633], 250);
}

}  // namespace
