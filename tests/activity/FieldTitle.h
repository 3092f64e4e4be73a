// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A started title on the headless platform whose module 4 holds small hand-made
// view tables, tiny sprites for every picture the walker shows, short sounds for the
// conductor and the collect, and the two scripts of the colour effect; the test's
// handler table samples animations once per engine tick.

#include <functional>
#include <memory>
#include <vector>

#include "activity/Walker.h"
#include "shell/MarbleknotTitle.h"
#include "engine/ModuleHandlers.h"
#include "platform/Platform.h"
#include "tests/support/RunningTitle.h"

namespace test {

// The blank sprite of the test module: sprite 2 of module 4, which hidden pictures show.
inline constexpr int32_t kBlankSprite = 4002;

// The hand-made tables, as formulas the tests can check against.
struct FieldTables {
    // Cells of view index v: (forward f = 1..3, right r = -1..1), rotated into the
    // direction the index looks in (step end frames one cell further).
    static std::vector<ViewOffset> Cells(int viewIndex);
    // Marble and blocker slot i of a phase: place and size step.
    static ViewSlot MarbleSlot(int phase, int entry) {
        return {static_cast<int16_t>(10 * entry + phase), static_cast<int16_t>(100 + 2 * entry + phase),
                static_cast<int16_t>(2 + (entry + phase) % 12)};
    }
    static ViewSlot BlockerSlot(int phase, int entry) {
        return {static_cast<int16_t>(5 * entry + phase), static_cast<int16_t>(150 + entry), static_cast<int16_t>(3 + entry % 5)};
    }
    // Entry [a][b] of turn-ground block 1..3.
    static int16_t TurnGround(int block, int a, int b) { return static_cast<int16_t>(300 + 64 * (block - 1) + 8 * a + b); }
};

class FieldTitle {
public:
    // With full-size pictures the view's layers are as large as the view (the cost
    // a frame really has); otherwise every picture is a 4 x 4 square.
    explicit FieldTitle(bool fullSizePictures = false);
    // Over copies of the title data's module files (MrblKnt0.res, MrblKnt4.res)
    // found in a folder.
    explicit FieldTitle(const std::string& titleDataFolder);
    ~FieldTitle();

    // Runs one frame step per headless millisecond for the given ticks.
    void RunTicks(uint32_t ticks);
    uint32_t Now() const;
    // Called at every engine tick (before that tick's animation step) with the tick.
    std::function<void(uint32_t)> onTick;

    TempDir dir;
    std::unique_ptr<platform::HeadlessPlatform> headless;

private:
    void Start();

public:
    std::unique_ptr<RecordingTitle> title;
    ModuleHandlers handlers;
};

}  // namespace test
