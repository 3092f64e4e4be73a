// Composing and presenting on the headless display: dirty rectangles against the
// full screen, a palette fade step, and a plain 640 x 480 memcpy for comparison.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/MarbleknotTitle.h"
#include "graphics/PaletteEffects.h"
#include "platform/HeadlessDisplay.h"
#include "platform/Platform.h"
#include "platform/SdlDisplay.h"

namespace {

// An engine with its screen made by hand (no resource files), ready to compose.
struct Scene {
    Scene() : headless(platform::MakeHeadlessPlatform()), engine(headless->platform, "") {
        CDibG::StaticInit(headless->display, nullptr, true, 0);
        engine.GetScreenSize(&engine.screenWidth, &engine.screenHeight);
        engine.dirtyList = std::make_unique<DirtyList>(engine.ScreenRect());
        engine.palette = std::make_unique<PaletteItem>(0);
        std::array<uint8_t, 768> colours;
        for (size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<uint8_t>(i * 7);
        engine.palette->GetPalette().CreateFromBGR(colours);
        engine.workSurface.Create(640, 480, &engine.palette->GetPalette());
        engine.backdropSurface.Create(640, 480, &engine.palette->GetPalette());
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) engine.backdropSurface.SetPixelXY(x, y, static_cast<uint8_t>(x ^ y));
        engine.running = 1;
        engine.screenLocked = 0;
    }
    ~Scene() { CDibG::StaticExit(); }
    std::unique_ptr<platform::HeadlessPlatform> headless;
    CMarbleknotTitle engine;
};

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
    CPalId& palette = scene.engine.palette->GetPalette();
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
