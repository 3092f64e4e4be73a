// SPDX-License-Identifier: GPL-3.0-or-later
// 100 animations stepped and drawn each frame: through the dirty-rectangle
// compositor (what the frame loop does) against recomposing the whole screen.

#include <benchmark/benchmark.h>

#include <cstring>

#include "calls/VtrCalls.h"
#include "platform/Platform.h"
#include "platform/clock/Clock.h"
#include "platform/clock/HeadlessClock.h"
#include "platform/display/HeadlessDisplay.h"
#include "shell/MarbleknotTitle.h"
#include "sprites/core/AnimList.h"
#include "sprites/core/SpriteCache.h"
#include "tests/bench/BenchScene.h"

namespace {

constexpr int kSpriteId = 4005;
constexpr uint32_t kTimerMs = 55;

// The common scene with n animations on a grid, each moving 2 pixels right and
// back every 3 ticks for ever.
struct AnimScene : BenchScene {
    explicit AnimScene(int n) {
        engine.module.sprites = std::make_unique<CSpriteCache>(&engine.spriteHost);
        engine.module.sprites->Init(CSpriteCache::kBuckets);
        auto* sprite = new CSprite(kSpriteId);
        sprite->Create(24, 24);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) sprite->Pixels()[y * sprite->stride + x] = static_cast<uint8_t>((x + y) % 3 ? 50 : 0);
        engine.module.sprites->Insert(kSpriteId, sprite);
        engine.module.anims = std::make_unique<CAnimList>(engine.spriteHost);
        for (int i = 0; i < n; ++i) {
            CVtrAnim* a = engine.module.anims->Create(kSpriteId, {20 + (i % 10) * 60, 20 + (i / 10) * 45});
            a->AddInstrXY(AI_MOVE_BY, 2, 0);
            a->AddInstr(AI_WAIT, 3);
            a->AddInstrXY(AI_MOVE_BY, -2, 0);
            a->AddInstr(AI_WAIT, 3);
            a->AddInstr(AI_RESTART, 0);
        }
        engine.Compose(nullptr, 0);
    }
    ~AnimScene() {
        engine.module.anims.reset();
        engine.module.sprites.reset();
    }
};

// The frame loop's way: step, then compose and present the dirty rectangles.
void BM_StepAndDrawDirty(benchmark::State& state) {
    AnimScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.headless->clock->Advance(kTimerMs);
        scene.engine.AnimateAndFlush();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StepAndDrawDirty)->Arg(100)->Arg(10);

// Step, then recompose and present the whole screen.
void BM_StepAndDrawFullScreen(benchmark::State& state) {
    AnimScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.headless->clock->Advance(kTimerMs);
        scene.engine.module.anims->StepAll();
        scene.engine.Compose(nullptr, 0);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StepAndDrawFullScreen)->Arg(100)->Arg(10);

// Stepping alone: the interpreter's share of a frame.
void BM_StepOnly(benchmark::State& state) {
    AnimScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.headless->clock->Advance(kTimerMs);
        scene.engine.module.anims->StepAll();
        scene.engine.display.dirtyList->RemoveAll();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StepOnly)->Arg(100);

// What an activity's wait costs the machine: VtrWait for 6 ticks (100 ms) on the
// real clock with 10 animations moving. CPU time close to the wall time means the
// wait keeps a core busy the whole while.
void BM_WaitOnTheRealClock(benchmark::State& state) {
    AnimScene scene(10);
    auto virtualClock = std::move(scene.headless->platform.clock);  // the queue still reads it
    scene.headless->platform.clock = std::make_unique<platform::SystemClock>();
    for (auto _ : state) VtrWait(6);
    scene.headless->platform.clock = std::move(virtualClock);
}
BENCHMARK(BM_WaitOnTheRealClock)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
