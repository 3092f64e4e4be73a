// SPDX-License-Identifier: GPL-3.0-or-later
// Composing and presenting on the headless display: dirty rectangles against the
// full screen, a palette fade step, and a plain 640 x 480 memcpy for comparison.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "shell/MarbleknotTitle.h"
#include "graphics/PaletteEffects.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/Platform.h"
#include "tests/bench/BenchScene.h"
#include "platform/display/SdlDisplay.h"

namespace {

using Scene = BenchScene;

// n separate 32 x 32 rectangles on a 40-pixel grid.
void BM_ComposeRects(benchmark::State& state) {
    Scene scene;
    const int n = static_cast<int>(state.range(0));
    std::vector<Rect> rects;
    for (int i = 0; i < n; ++i) {
        int x = (i % 16) * 40;
        int y = (i / 16) * 40;
        rects.push_back({x, y, x + 32, y + 32});
    }
    for (auto _ : state) {
        for (const Rect& r : rects) scene.engine.Invalidate(&r);
        scene.engine.Flush(0);
        scene.headless->display->ForgetHistory();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * n * 32 * 32);
}
BENCHMARK(BM_ComposeRects)->Arg(1)->Arg(10)->Arg(100);

void BM_ComposeFullScreen(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.engine.Invalidate(nullptr);
        scene.engine.Flush(0);
        scene.headless->display->ForgetHistory();
    }
    state.SetBytesProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_ComposeFullScreen);

void BM_MemcpyFullScreen(benchmark::State& state) {
    std::vector<uint8_t> from(640 * 480, 3);
    std::vector<uint8_t> to(640 * 480);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_MemcpyFullScreen);

// One step of a fade: 236 entries scaled and animated into the hardware palette.
void BM_FadeStep(benchmark::State& state) {
    Scene scene;
    CPalId& palette = scene.engine.display.palette->GetPalette();
    const PaletteEntries stored = palette.Entries();
    std::array<PaletteEntry, 236> work{};
    int e = 0;
    for (auto _ : state) {
        e = (e + 1) % 20;
        for (size_t i = 0; i < work.size(); ++i) {
            const PaletteEntry& c = stored[10 + i];
            work[i] = {static_cast<uint8_t>(c.red - c.red * e / 20), static_cast<uint8_t>(c.green - c.green * e / 20),
                       static_cast<uint8_t>(c.blue - c.blue * e / 20), 0};
        }
        palette.Animate(scene.headless->display, 10, work);
    }
}
BENCHMARK(BM_FadeStep);

// What the desktop display adds after a palette change: the whole view converted.
void BM_ConvertFullScreen(benchmark::State& state) {
    std::vector<uint8_t> indices(640 * 480, 0);
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i);
    platform::HardwarePalette palette = platform::InitialHardwarePalette();
    std::vector<uint32_t> texture(640 * 480);
    for (auto _ : state) {
        platform::ConvertArea(indices, palette, {0, 0, 640, 480}, reinterpret_cast<uint8_t*>(texture.data()), 640 * 4);
        benchmark::DoNotOptimize(texture.data());
    }
    state.SetBytesProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_ConvertFullScreen);

}  // namespace
