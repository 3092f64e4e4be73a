// SPDX-License-Identifier: GPL-3.0-or-later
// Dirty rectangles, composition and the screen transitions.

#include <gtest/gtest.h>

#include <random>

#include "graphics/DirtyList.h"
#include "graphics/Transition.h"
#include "platform/Platform.h"
#include "platform/clock/HeadlessClock.h"
#include "platform/display/IndexScreen.h"
#include "tests/graphics/GraphicsFixture.h"

namespace {

using gfx_test::EngineTest;
using gfx_test::TestSprite;

// Each test starts with an empty list whose screen is 640 x 480; every rectangle added is first
// cut to that screen.
class DirtyListTest : public ::testing::Test {
protected:
    DirtyList list{{0, 0, 640, 480}};
};

// The two overlap in 15..20 on both axes, so the second swallows the first and their union is held
// alone.
TEST_F(DirtyListTest, OverlappingRectanglesMerge) {
    list.Add({10, 10, 20, 20});
    list.Add({15, 15, 30, 30});
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_EQ(list.Rects()[0], (Rect{10, 10, 30, 30}));
}

// Right and bottom edges are exclusive, so these share no pixel: the corner at (20, 20) belongs
// only to the second.
TEST_F(DirtyListTest, TouchingRectanglesStayApart) {
    list.Add({10, 10, 20, 20});
    list.Add({20, 20, 30, 30});
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_EQ(list.Rects()[0], (Rect{20, 20, 30, 30}));  // newest first
}

// Held first: three rectangles apart from one another, each of which the fourth overlaps (the
// fourth spans x 5..35 and y 5..25).
TEST_F(DirtyListTest, MergingRepeatsUntilNothingMeets) {
    list.Add({0, 0, 10, 10});
    list.Add({30, 0, 40, 10});
    list.Add({0, 20, 10, 30});
    // Meets the first; the union then meets the second and the third.
    list.Add({5, 5, 35, 25});
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_EQ(list.Rects()[0], (Rect{0, 0, 40, 30}));
}

// The first starts beyond the right edge, the second ends at 0 (exclusive), the third has zero
// width: each is dropped, not held.
TEST_F(DirtyListTest, EmptyAndOffScreenRectanglesAreDropped) {
    list.Add({700, 10, 800, 20});
    list.Add({-50, -50, 0, 0});
    list.Add({5, 5, 5, 9});
    EXPECT_TRUE(list.Empty());
    // Crossing the right and bottom edges, it is kept only as far as the screen: 700 becomes 640
    // and 500 becomes 480.
    list.Add({600, 470, 700, 500});
    EXPECT_EQ(list.Rects()[0], (Rect{600, 470, 640, 480}));
}

// The probe {10,10,20,20} only touches both held rectangles at their exclusive edges, so it meets
// neither.
TEST_F(DirtyListTest, ClipUnionCoalesceAndClipAll) {
    list.Add({0, 0, 10, 10});
    list.Add({20, 20, 30, 30});
    EXPECT_TRUE(list.Intersects({5, 5, 6, 6}));
    EXPECT_FALSE(list.Intersects({10, 10, 20, 20}));
    EXPECT_EQ(list.ClipUnion({5, 5, 25, 25}), (Rect{5, 5, 25, 25}));
    // Only the first rectangle meets this probe; their common part is x 8..10 and y 0..5.
    EXPECT_EQ(list.ClipUnion({8, 0, 22, 5}), (Rect{8, 0, 10, 5}));
    EXPECT_TRUE(list.ClipUnion({11, 11, 19, 19}).IsEmpty());
    // The first is cut to itself ({0,0,10,10} lies within 15 x 15) and the second, outside, is
    // dropped.
    list.ClipAll({0, 0, 15, 15});
    ASSERT_EQ(list.Size(), 1u);
    list.Add({20, 20, 30, 30});
    // Coalesce answers the bounding box of all held rectangles and holds that one rectangle in
    // their place.
    EXPECT_EQ(list.Coalesce(), (Rect{0, 0, 30, 30}));
    EXPECT_EQ(list.Size(), 1u);
}

TEST_F(DirtyListTest, ChangingTheScreenCutsWhatIsHeld) {
    list.Add({600, 400, 640, 480});
    list.Add({10, 10, 20, 20});
    // Order is kept across the cut: the older, cut rectangle stays second.
    list.SetScreen({0, 0, 620, 440});
    EXPECT_EQ(list.Rects(), (std::vector<Rect>{{10, 10, 20, 20}, {600, 400, 620, 440}}));
    // At 300 x 200 the corner rectangle (x from 600) lies wholly outside and goes.
    list.SetScreen({0, 0, 300, 200});
    EXPECT_EQ(list.Rects(), (std::vector<Rect>{{10, 10, 20, 20}}));
    // The grid follows the screen: rectangles near its new edges still merge.
    list.Add({290, 190, 300, 200});
    list.Add({280, 180, 295, 195});
    EXPECT_EQ(list.Rects(), (std::vector<Rect>{{280, 180, 300, 200}, {10, 10, 20, 20}}));
}

// The list's rule spelled out plainly: each new rectangle, cut to the screen,
// swallows every held one it meets (searching again from the start after each)
// and goes to the head.
std::vector<Rect> MergedPairwise(const std::vector<Rect>& added, const Rect& screen) {
    // Held rectangles, newest first, as the list should hold them.
    std::vector<Rect> held;
    for (const Rect& r : added) {
        // Cut first, so an off-screen part never grows a union; an empty cut adds nothing.
        Rect merged = r.Intersect(screen);
        if (merged.IsEmpty()) continue;
        for (auto hit = held.begin(); hit != held.end();) {
            if (!hit->Intersects(merged)) {
                ++hit;
                continue;
            }
            merged = merged.Union(*hit);
            held.erase(hit);
            // The search restarts after each merge because the grown union may now meet a
            // rectangle already passed over.
            hit = held.begin();
        }
        // The union goes to the head, which gives the newest-first order the list keeps.
        held.insert(held.begin(), merged);
    }
    return held;
}

// One parameter set for the random comparison: how many rectangles, their largest side and the
// screen.
struct RandomRects {
    const char* name;
    int count;
    int largest;  // side
    Rect screen;
};

// Lets the test framework print a set by its name in failure messages.
void PrintTo(const RandomRects& set, std::ostream* out) { *out << set.name; }

class DirtyListRandom : public ::testing::TestWithParam<RandomRects> {};

// Rectangles of many sizes, off the screen, across its edges and the cells of
// the list's grid, some empty: the list holds exactly what the plain rule makes,
// newest first, and answers the questions about it as the plain list would.
TEST_P(DirtyListRandom, HoldsWhatPairwiseMergingMakes) {
    const RandomRects& c = GetParam();
    // A fixed seed per set keeps every run the same; for FewLarge it is 12 * 7919 + 300 = 95328.
    std::mt19937 random(static_cast<uint32_t>(c.count * 7919 + c.largest));
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int round = 0; round < 20; ++round) {
        DirtyList list{c.screen};
        std::vector<Rect> added;
        for (int i = 0; i < c.count; ++i) {
            // Corners range from 60 before the screen to 20 beyond it, so rectangles fall off the
            // screen and across its edges.
            const int left = between(c.screen.left - 60, c.screen.right + 20);
            const int top = between(c.screen.top - 60, c.screen.bottom + 20);
            // Sides from -2 upward, so some rectangles are empty or inverted and must be dropped.
            const Rect r{left, top, left + between(-2, c.largest), top + between(-2, c.largest)};
            added.push_back(r);
            list.Add(r);
        }
        const std::vector<Rect> expected = MergedPairwise(added, c.screen);
        ASSERT_EQ(list.Rects(), expected) << "round " << round;
        ASSERT_EQ(list.Size(), expected.size());
        // Each probe's clip union should be the union of every held rectangle cut to the probe,
        // and Intersects should be true just when that union is not empty.
        for (int probe = 0; probe < 50; ++probe) {
            const int left = between(c.screen.left - 40, c.screen.right);
            const int top = between(c.screen.top - 40, c.screen.bottom);
            const Rect q{left, top, left + between(0, 90), top + between(0, 90)};
            Rect clipUnion;
            for (const Rect& o : expected) clipUnion = clipUnion.Union(o.Intersect(q));
            EXPECT_EQ(list.ClipUnion(q), clipUnion) << q.left << "," << q.top;
            EXPECT_EQ(list.Intersects(q), !clipUnion.IsEmpty()) << q.left << "," << q.top;
        }
        // The expected list after ClipAll keeps the order and drops every rectangle that does not
        // meet the cut.
        list.ClipAll({100, 50, 500, 400});
        std::vector<Rect> cut;
        for (const Rect& o : expected) {
            if (!o.Intersect({100, 50, 500, 400}).IsEmpty()) cut.push_back(o.Intersect({100, 50, 500, 400}));
        }
        ASSERT_EQ(list.Rects(), cut);
        // Cut parts stay apart: adding them again changes nothing.
        for (auto it = cut.rbegin(); it != cut.rend(); ++it) list.Add(*it);
        EXPECT_EQ(list.Size(), cut.size());
    }
}

// SmallOddScreen places the screen away from the origin, so edges and the grid do not start at 0.
INSTANTIATE_TEST_SUITE_P(
    Sets, DirtyListRandom,
    ::testing::Values(RandomRects{"FewLarge", 12, 300, {0, 0, 640, 480}},
                      RandomRects{"ManySmall", 300, 30, {0, 0, 640, 480}},
                      RandomRects{"ManyMixed", 150, 120, {0, 0, 640, 480}},
                      RandomRects{"SmallOddScreen", 80, 40, {5, 7, 100, 70}}),
    [](const ::testing::TestParamInfo<RandomRects>& info) { return std::string(info.param.name); });

// Every test starts an engine, gives the backdrop a known pattern and fills the view with 250, so
// any pixel not composed still reads 250.
class ComposeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
        // The backdrop holds a pattern, the view something else.
        CDibG& back = *engine->display.backdropSurface;
        // The pattern's values run from 1 to 200 and never equal 250, so a composed pixel is
        // always told apart from an untouched one.
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) back.SetPixelXY(x, y, static_cast<uint8_t>(1 + (x / 8 + y) % 200));
        View().FillRect({0, 0, 640, 480}, 250);
        // Clears the view's record, so Presented and the counts in each test start after this
        // setup.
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

// With no rectangles and code 0, all 640 x 480 is composed and the dirty list ends empty. At (100,
// 100) nothing is drawn over the backdrop.
TEST_F(ComposeTest, WithoutRectanglesTheWholeScreenIsComposed) {
    engine->Compose(nullptr, 0);
    EXPECT_TRUE(ViewMatchesWork({0, 0, 640, 480}));
    EXPECT_EQ(engine->display.workSurface->GetPixelXY(100, 100), engine->display.backdropSurface->GetPixelXY(100, 100));
    EXPECT_TRUE(engine->display.dirtyList->Empty());
    EXPECT_GE(View().FlushCount(), 1);
}

// Only the two invalidated rectangles reach the view, one presentation each. (9, 9) lies just
// before a, and (50, 30) is a's exclusive corner.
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

// How many rectangles to invalidate, where they go and whether the flush should present the whole
// screen instead.
struct DirtySet {
    const char* name;
    int count;
    Rect first;   // then moved on by `step` for each further rectangle
    Point step;
    bool wholeScreen;  // composing them one by one would cost more
};

void PrintTo(const DirtySet& set, std::ostream* out) { *out << set.name; }

class ComposeManyTest : public ComposeTest, public ::testing::WithParamInterface<DirtySet> {};

TEST_P(ComposeManyTest, ManySmallOrTallRectanglesComposeTheWholeScreenInstead) {
    const DirtySet& set = GetParam();
    for (int i = 0; i < set.count; ++i) {
        // Ten rectangles to a row: for HundredSmall, i = 23 gives an offset of (3 * 60, 2 * 45) =
        // (180, 90), so {200,110,226,134}.
        Rect r = set.first.Offset(i % 10 * set.step.x, i / 10 * set.step.y);
        engine->Invalidate(&r);
    }
    engine->Flush(0);
    if (set.wholeScreen) {
        EXPECT_EQ(View().Presented(), (std::vector<Rect>{{0, 0, 640, 480}}));
        EXPECT_TRUE(ViewMatchesWork({0, 0, 640, 480}));
    } else {
        EXPECT_EQ(View().Presented().size(), static_cast<size_t>(set.count));
        // For TwoLarge the second rectangle is {320,0,620,200}, so the last pixel stays outside.
        EXPECT_EQ(View().Index(639, 479), 250);  // outside every rectangle
    }
    EXPECT_TRUE(engine->display.dirtyList->Empty());
}

INSTANTIATE_TEST_SUITE_P(
    Sets, ComposeManyTest,
    ::testing::Values(DirtySet{"HundredSmall", 100, {20, 20, 46, 44}, {60, 45}, true},
                      DirtySet{"TenSmall", 10, {20, 20, 46, 44}, {60, 45}, false},
                      DirtySet{"TallNarrowColumns", 10, {5, 0, 7, 480}, {60, 0}, true},
                      DirtySet{"TwoLarge", 2, {0, 0, 300, 200}, {320, 0}, false}),
    [](const ::testing::TestParamInfo<DirtySet>& info) { return std::string(info.param.name); });

// The stale rectangle is never composed because the given list replaces the dirty list, so (0, 0)
// still reads 250.
TEST_F(ComposeTest, GivenRectanglesReplaceTheDirtyList) {
    Rect stale{0, 0, 5, 5};
    engine->Invalidate(&stale);
    DirtyList given{{0, 0, 640, 480}};
    given.Add({100, 100, 120, 120});
    engine->Compose(&given, 0);
    EXPECT_EQ(View().Index(0, 0), 250);
    EXPECT_TRUE(ViewMatchesWork({100, 100, 120, 120}));
}

// The first pass locks the screen, the second sets the adult-options flag instead. Compose,
// Invalidate and Flush must then leave the view alone.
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

// The module's file is rewritten before Compose so that starting the title finds what the activity
// needs.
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

// Palette 4000 is not in either file, so the number stays 0, which is the ramp written in Start.
TEST_F(ComposeTest, TheWantedPaletteIsSwitchedToFirst) {
    engine->display.wantedPaletteNumber = 4000;
    engine->Compose(nullptr, 0);  // no such item: the old palette stays
    EXPECT_EQ(engine->display.paletteNumber, 0);
    // Ramp entry 100 is (100, 255 - 100, 100 / 2) = (100, 155, 50), which the view's system
    // palette is checked against.
    EXPECT_TRUE(ViewMatchesWork({0, 0, 640, 480}));
    // The scene palette is realised into the view.
    EXPECT_EQ(View().SystemPalette()[100], (Rgb{100, 155, 50}));
}

TEST_F(ComposeTest, ActiveCornerButtonsAreDrawnWhereDirty) {
    // Both sprites are 10 x 10 with origin (5, 5), so drawn at (600, 440) they cover 595..604 by
    // 435..444.
    sprites[1] = TestSprite::Block(10, 10, 7, {5, 5});
    sprites[2] = TestSprite::Block(10, 10, 8, {5, 5});
    engine->input.backButton = {600, 440, 0, sprites[1].get(), sprites[2].get(), 1};
    engine->input.extraButton = {100, 440, 0, sprites[1].get(), nullptr, 0};  // inactive
    engine->Compose(nullptr, 0);
    EXPECT_EQ(View().Index(600, 440), 7);
    EXPECT_EQ(View().Index(595, 435), 7);
    // One pixel left of the button's area shows the backdrop.
    EXPECT_EQ(View().Index(594, 435), engine->display.backdropSurface->GetPixelXY(594, 435));
    EXPECT_NE(View().Index(100, 440), 7);
    // With state 1 the button shows its second sprite (index 8), but only once its corner is
    // invalidated and flushed.
    engine->input.backButton.state = 1;
    Rect corner{590, 430, 640, 480};
    engine->Invalidate(&corner);
    engine->Flush(0);
    EXPECT_EQ(View().Index(600, 440), 8);
}

// The work surface is composed from the backdrop, yet nothing reaches the view.
TEST_F(ComposeTest, TransitionFivePresentsNothing) {
    engine->Compose(nullptr, kTransitionHold);
    EXPECT_TRUE(ViewUntouched());
    EXPECT_TRUE(View().Presented().empty());
    EXPECT_EQ(engine->display.workSurface->GetPixelXY(10, 10), engine->display.backdropSurface->GetPixelXY(10, 10));
}

// Code 6 presents the dirty rectangle as it stands, in one presentation.
TEST_F(ComposeTest, TransitionSixPresentsPlainly) {
    Rect r{40, 40, 80, 80};
    engine->Invalidate(&r);
    engine->Flush(6);
    EXPECT_TRUE(ViewMatchesWork(r));
    ASSERT_EQ(View().Presented().size(), 1u);
    EXPECT_EQ(View().Presented()[0], r);
    EXPECT_EQ(View().Index(0, 0), 250);
}

// A transition code, and whether its frames copy within the view (counted by CopyCount).
struct TransitionCase {
    int code;
    bool scrolls;
};

class TransitionTest : public ComposeTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(TransitionTest, EndsWithTheWholeNewPictureShown) {
    // The new picture is the composed backdrop, so the view can be compared against the work
    // surface at the end.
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
                             // Test names may not hold '-', so negative codes are named Minus1 and
                             // Minus2.
                             int c = info.param.code;
                             return c < 0 ? "Minus" + std::to_string(-c) : "Code" + std::to_string(c);
                         });

TEST_F(ComposeTest, UnhandledCodesAnswerZeroAndShowNothing) {
    // Code 6 is handled by Flush, but Transition answers 0 for it like the other codes here.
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
    // RunTransition takes the view and the clock directly, so the same wipe can run on the slow
    // clock.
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
    // Copies all indices at each flush, so every frame of a transition can be checked afterwards.
    void Flush() override { frames.push_back(Indices()); }
    std::vector<std::vector<uint8_t>> frames;
};

TEST_F(ComposeTest, PushScrollsTheOldPictureAndBringsInTheNewOne) {
    FrameDisplay view;
    view.FillRect({0, 0, 640, 480}, 250);
    // In the first frame the old picture moves right by s = 10, so the marker shows at x = 30 and
    // x = 20 holds what was at x = 10 (250).
    view.FillRect({20, 0, 21, 480}, 251);  // a marker column in the old picture
    RunTransition(view, *headless->clock, *engine->display.workSurface, kTransitionPushRight);
    ASSERT_GE(view.frames.size(), 2u);
    const auto& first = view.frames[0];
    const int s = 10;  // the first frame catches up: 8 + 2
    EXPECT_EQ(first[200 * 640 + 20 + s], 251);
    EXPECT_EQ(first[200 * 640 + 20], 250);
    // The new picture's rightmost strip enters at the left edge.
    for (int x = 0; x < s; ++x) EXPECT_EQ(first[200 * 640 + x], engine->display.workSurface->GetPixelXY(640 - s + x, 200));
    // x = 10 holds what was the old picture's x = 0, still 250.
    EXPECT_EQ(first[200 * 640 + s], 250);
}

TEST_F(ComposeTest, SlideFromTheRightMovesTwoPixelsAFrame) {
    FrameDisplay view;
    view.FillRect({0, 0, 640, 480}, 250);
    RunTransition(view, *headless->clock, *engine->display.workSurface, kTransitionSlideFromRight);
    // Steps of 2 from 0 to 636 make 636 / 2 + 1 = 319 frames.
    ASSERT_EQ(view.frames.size(), 319u);  // x = 0, 2, ... 636
    const auto& third = view.frames[2];  // x = 4: the first 6 columns are in, at the right edge
    for (int x = 0; x < 6; ++x) EXPECT_EQ(third[100 * 640 + 634 + x], engine->display.workSurface->GetPixelXY(x, 100)) << x;
    // The six columns in fill 634..639, so column 633 still shows the old 250.
    EXPECT_EQ(third[100 * 640 + 633], 250);
}

}  // namespace
