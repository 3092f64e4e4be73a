// SPDX-License-Identifier: GPL-3.0-or-later
// CPU time of one frame step of the activity's field on the headless platform:
// while the first-person view, marker and conductor play a step, and while the
// field stands idle with its eight marbles. One frame is one 55 ms timer period.

#include <benchmark/benchmark.h>

#include "activity/Walker.h"
#include "calls/VtrCalls.h"
#include "platform/Platform.h"
#include "platform/clock/HeadlessClock.h"
#include "tests/activity/FieldTitle.h"

namespace {

constexpr uint32_t kTimerMs = 55;

struct FieldScene {
    FieldScene() : fx(true) {
        walker = std::make_unique<Walker>();
        walker->SetPosition({4, 4}, kNorth);
        walker->RebuildForFreeWalk();
        fx.RunTicks(2);
    }
    ~FieldScene() { walker.reset(); }
    void Frame() {
        fx.headless->clock->Advance(kTimerMs);
        fx.title->FrameStep();
    }
    // Queues the three frames of a step from where the walker stands, as Move does
    // before it waits, so that the frame loop plays them.
    void QueueStep() {
        walker->view.QueueStep(walker->field, walker->Position(), walker->Facing());
        walker->figure.QueueMarkerStep(walker->Facing());
        walker->conductor.QueueStep();
    }

    test::FieldTitle fx;
    std::unique_ptr<Walker> walker;
};

void BM_FrameWhileAStepPlays(benchmark::State& state) {
    FieldScene field;
    for (auto _ : state) {
        if (VtrAnimStatus(VtrAllAnims()) != 0) {
            state.PauseTiming();
            field.QueueStep();
            state.ResumeTiming();
        }
        field.Frame();
    }
}
BENCHMARK(BM_FrameWhileAStepPlays);

void BM_FrameWhileIdle(benchmark::State& state) {
    FieldScene field;
    for (auto _ : state) field.Frame();
}
BENCHMARK(BM_FrameWhileIdle);

}  // namespace
