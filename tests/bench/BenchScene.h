// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The benchmarks' common scene: an engine on the headless platform with its screen
// made by hand (no resource files) and a patterned backdrop, ready to compose.

#include <array>
#include <cstdint>
#include <memory>

#include "graphics/DibG.h"
#include "graphics/DirtyList.h"
#include "graphics/PaletteItem.h"
#include "platform/Platform.h"
#include "platform/display/HeadlessDisplay.h"
#include "shell/MarbleknotTitle.h"

// Each benchmark builds its own scene, and copying is deleted, so the one StaticInit in the
// constructor always pairs with the one StaticExit in the destructor.
struct BenchScene {
    BenchScene() : headless(platform::MakeHeadlessPlatform()), engine(headless->platform, "") {
        CDibG::StaticInit(headless->display, nullptr, true, 0);
        engine.GetScreenSize(&engine.display.screenWidth, &engine.display.screenHeight);
        // The dirty list spans the screen rectangle, so the screen size has to be read first, on
        // the line above.
        engine.display.dirtyList = std::make_unique<DirtyList>(engine.ScreenRect());
        engine.display.palette = std::make_unique<PaletteItem>(0);
        std::array<uint8_t, 768> colours;
        // 768 bytes are 256 entries of three bytes each; i * 7 wraps at 256, so byte 40 gets 280 -
        // 256 = 24.
        for (size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<uint8_t>(i * 7);
        engine.display.palette->GetPalette().CreateFromBGR(colours);
        // Both surfaces are created only after the palette is filled, because each takes the
        // palette's address.
        engine.display.workSurface->Create(640, 480, &engine.display.palette->GetPalette());
        engine.display.backdropSurface->Create(640, 480, &engine.display.palette->GetPalette());
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) engine.display.backdropSurface->SetPixelXY(x, y, static_cast<uint8_t>(x ^ y));
        engine.running = true;
        engine.display.screenLocked = false;
    }
    ~BenchScene() { CDibG::StaticExit(); }
    BenchScene(const BenchScene&) = delete;
    BenchScene& operator=(const BenchScene&) = delete;

    std::unique_ptr<platform::HeadlessPlatform> headless;
    CMarbleknotTitle engine;
};
