// SPDX-License-Identifier: GPL-3.0-or-later
// The frame loop's composition of the dirty rectangles against composing the whole
// screen: after every frame the view must show exactly what a whole-screen
// composition shows, whatever the animations do.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>

#include "graphics/DirtyList.h"
#include "sprites/core/AnimInstr.h"
#include "sprites/core/AnimList.h"
#include "sprites/core/SpriteCache.h"
#include "tests/graphics/GraphicsFixture.h"

namespace {

constexpr uint32_t kFrameMs = 55;  // the view's timer
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Sprites: id, size, hot spot. 4002 is "no sprite".
struct SpriteShape {
    int id;
    int width;
    int height;
    Point origin;
};
constexpr SpriteShape kShapes[] = {
    {4011, 24, 24, {0, 0}}, {4012, 7, 40, {3, 20}}, {4013, 90, 13, {45, 6}}, {4014, 1, 1, {0, 0}}, {4015, 33, 17, {-5, 30}},
};
constexpr int kNoSprite = 4002;

class DirtyComposeTest : public gfx_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
        CDibG& back = *engine->display.backdropSurface;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) back.SetPixelXY(x, y, static_cast<uint8_t>(1 + (x * 3 + y * 7) % 200));
        engine->module.sprites = std::make_unique<CSpriteCache>(&engine->spriteHost);
        engine->module.sprites->Init(CSpriteCache::kBuckets);
        for (const SpriteShape& shape : kShapes) AddSprite(shape);
        engine->module.anims = std::make_unique<CAnimList>(engine->spriteHost);
    }
    void TearDown() override {
        if (engine) {
            engine->module.anims.reset();
            engine->module.sprites.reset();
        }
        EngineTest::TearDown();
    }

    // Holes of index 0 (see-through) on a slant, colours by place and sprite.
    void AddSprite(const SpriteShape& shape) {
        auto* sprite = new CSprite(shape.id);
        ASSERT_TRUE(sprite->Create(shape.width, shape.height));
        sprite->originX = shape.origin.x;
        sprite->originY = shape.origin.y;
        for (int y = 0; y < shape.height; ++y) {
            for (int x = 0; x < shape.width; ++x) {
                const bool hole = (x + 2 * y + shape.id) % 4 == 0;
                sprite->Pixels()[y * sprite->stride + x] =
                    hole ? 0 : static_cast<uint8_t>(20 + (x * 5 + y * 3 + shape.id) % 200);
            }
        }
        engine->module.sprites->Insert(shape.id, sprite);
    }

    // An animation that moves by (dx, dy) every `wait` ticks and back, for ever.
    CVtrAnim* BackAndForth(int sprite, Point at, int dx, int dy, int wait = 3) {
        CVtrAnim* a = engine->module.anims->Create(sprite, at);
        a->AddInstrXY(AI_MOVE_BY, static_cast<int16_t>(dx), static_cast<int16_t>(dy));
        a->AddInstr(AI_WAIT, static_cast<uint32_t>(wait));
        a->AddInstrXY(AI_MOVE_BY, static_cast<int16_t>(-dx), static_cast<int16_t>(-dy));
        a->AddInstr(AI_WAIT, static_cast<uint32_t>(wait));
        a->AddInstr(AI_RESTART, 0);
        return a;
    }

    // Runs the frame loop's way (step, then compose the dirty rectangles) for
    // `frames` frames; after each, a whole-screen composition must change nothing on
    // the view. The dirty path's own state is put back after each comparison, so
    // that a fault that builds up over frames shows too.
    void ExpectDirtyFramesMatchWholeScreen(int frames) {
        engine->Compose(nullptr, 0);
        for (int frame = 0; frame < frames; ++frame) {
            headless->clock->Advance(kFrameMs);
            engine->AnimateAndFlush();
            const std::string difference = DifferenceFromWholeScreen();
            ASSERT_TRUE(difference.empty()) << "frame " << frame << ": " << difference;
        }
    }

    std::string DifferenceFromWholeScreen() {
        CDibG& work = *engine->display.workSurface;
        const std::vector<uint8_t> dirtyView = View().Indices();
        std::vector<uint8_t> dirtyWork(static_cast<size_t>(kWidth * kHeight));
        for (int y = 0; y < kHeight; ++y) std::memcpy(&dirtyWork[static_cast<size_t>(y * kWidth)], work.RowAddress(y), kWidth);

        engine->Compose(nullptr, 0);
        std::ostringstream difference;
        const std::vector<uint8_t>& whole = View().Indices();
        for (size_t i = 0; i < whole.size() && difference.tellp() == 0; ++i) {
            if (whole[i] == dirtyView[i]) continue;
            difference << "at (" << i % kWidth << ", " << i / kWidth << ") the dirty path shows "
                       << int{dirtyView[i]} << ", the whole screen " << int{whole[i]};
        }
        View().Present({dirtyView.data(), kWidth, kWidth, kHeight}, {0, 0, kWidth, kHeight});
        for (int y = 0; y < kHeight; ++y) std::memcpy(work.RowAddress(y), &dirtyWork[static_cast<size_t>(y * kWidth)], kWidth);
        return difference.str();
    }
};

TEST_F(DirtyComposeTest, WithoutAnimationsOrWithNothingShownNothingDiffers) {
    ExpectDirtyFramesMatchWholeScreen(3);
    // Nothing to show: no sprite, an empty clip, a place wholly off the screen.
    BackAndForth(kNoSprite, {100, 100}, 5, 0);
    BackAndForth(4011, {200, 100}, 5, 0)->SetClip({0, 0, 0, 0});
    BackAndForth(4011, {-200, -90}, 30, 0);
    CVtrAnim* blinking = engine->module.anims->Create(4013, {300, 300});
    blinking->AddInstr(AI_SET_SPRITE, kNoSprite);
    blinking->AddInstr(AI_WAIT, 4);
    blinking->AddInstr(AI_SET_SPRITE, 4013);
    blinking->AddInstr(AI_WAIT, 4);
    blinking->AddInstr(AI_RESTART, 0);
    ExpectDirtyFramesMatchWholeScreen(12);
}

TEST_F(DirtyComposeTest, PicturesAtAndAcrossTheScreenEdges) {
    // Covered rectangles that touch each edge, cross it and leave the screen.
    BackAndForth(4011, {0, 200}, -3, 0);
    BackAndForth(4011, {kWidth - 24, 200}, 3, 0);
    BackAndForth(4011, {300, 0}, 0, -5);
    BackAndForth(4011, {300, kHeight - 24}, 0, 5);
    BackAndForth(4013, {0, 0}, -50, -7, 2);
    BackAndForth(4013, {kWidth, kHeight}, 46, 8, 2);
    BackAndForth(4012, {kWidth - 4, 20}, 10, 0, 1);
    BackAndForth(4015, {-30, kHeight + 10}, 40, -25);
    ExpectDirtyFramesMatchWholeScreen(16);
}

TEST_F(DirtyComposeTest, OverlappingPicturesMovingEveryWay) {
    // A heap of pictures over one place, in list order, so that their rectangles
    // merge into larger ones and drawing order matters.
    for (int i = 0; i < 40; ++i) {
        const int shape = i % 5;
        BackAndForth(kShapes[shape].id, {300 + (i % 7) * 3, 220 + (i % 5) * 4}, (i % 9) - 4, (i % 7) - 3, 1 + i % 4);
    }
    // Clipped pictures over the heap.
    BackAndForth(4013, {310, 230}, 6, 2)->SetClip({300, 225, 340, 260});
    BackAndForth(4015, {320, 240}, -7, 3)->SetClip({325, 200, 700, 245});
    ExpectDirtyFramesMatchWholeScreen(16);
}

class DirtyComposeRandom : public DirtyComposeTest, public ::testing::WithParamInterface<int> {};

// Random sets of pictures: anywhere on or off the screen, scripts of moves, jumps,
// sprite changes and waits, some clipped.
TEST_P(DirtyComposeRandom, EveryFrameMatchesTheWholeScreen) {
    std::mt19937 random(static_cast<uint32_t>(GetParam()));
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const int count = between(1, 120);
    for (int i = 0; i < count; ++i) {
        CVtrAnim* a = engine->module.anims->Create(kShapes[between(0, 4)].id, {between(-60, kWidth + 20), between(-60, kHeight + 20)});
        for (int step = between(1, 5); step > 0; --step) {
            switch (between(0, 4)) {
                case 0: a->AddInstrXY(AI_MOVE_BY, static_cast<int16_t>(between(-30, 30)), static_cast<int16_t>(between(-30, 30))); break;
                case 1: a->AddInstrXY(AI_MOVE_TO, static_cast<int16_t>(between(-40, kWidth)), static_cast<int16_t>(between(-40, kHeight))); break;
                case 2: a->AddInstr(AI_SET_SPRITE, static_cast<uint32_t>(between(0, 5) == 5 ? kNoSprite : kShapes[between(0, 4)].id)); break;
                default: a->AddInstr(AI_WAIT, static_cast<uint32_t>(between(0, 8))); break;
            }
        }
        a->AddInstr(AI_WAIT, static_cast<uint32_t>(between(1, 4)));
        a->AddInstr(AI_RESTART, 0);
        if (between(0, 5) == 0) {
            const int left = between(-20, kWidth);
            const int top = between(-20, kHeight);
            a->SetClip({left, top, left + between(0, 300), top + between(0, 200)});
        }
    }
    ExpectDirtyFramesMatchWholeScreen(10);
}

INSTANTIATE_TEST_SUITE_P(Seeds, DirtyComposeRandom, ::testing::Range(1, 13));

}  // namespace
