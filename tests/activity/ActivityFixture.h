// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The activity running on the headless platform over a small module file made in
// a temporary folder: button, character and map sprites as solid squares, the four
// hot spots, and short sounds (the help sound long enough to be cut short). The
// first-person view's tables are left out; the view then shows its bare layers.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/MarbleknotTitle.h"
#include "engine/ModuleHandlers.h"
#include "platform/Platform.h"
#include "calls/VtrTrace.h"
#include "tests/support/TestSupport.h"

class GuidedWalk;
class WalkGame;

namespace acttest {

// Places of the test module's hot spots (scene = screen coordinates).
struct SpotPlace {
    int number;
    Rect rect;
};
inline constexpr SpotPlace kSpots[] = {
    {1, {560, 10, 630, 60}},
    {2, {560, 70, 630, 120}},
    {3, {480, 10, 550, 60}},
    {4, {480, 70, 550, 120}},
};
inline constexpr int kButtonSize = 24;
// The help sound's length in samples (2 s at 11025 Hz) and its sample value.
inline constexpr size_t kHelpSamples = 22050;
inline constexpr uint8_t kHelpValue = 210;

// The collect sound's length and sample value.
inline constexpr size_t kCollectSamples = 3000;
inline constexpr uint8_t kCollectValue = 222;
// The in-view figure: a square of the shirt's palette index.
inline constexpr int kFigureSize = 30;
inline constexpr uint8_t kShirtIndex = 26;

// Module 0 and 4 of the test title in folder.
void WriteActivityModule(const std::string& folder);

// The activity's handler table with a test hook run after each Tick.
class ActivityTitle final : public CMarbleknotTitle {
public:
    ActivityTitle(platform::Platform& platform, std::string commandLine);
    const ModuleHandlers* GetModuleHandlers(int module) override;

private:
    ModuleHandlers handlers_;
};

class ActivityRun {
public:
    // Writes the module, starts the engine and enters the activity; a trace file in
    // the folder records what the game did.
    ActivityRun();
    // The same over copies of the title data's files found in a folder (the default
    // data the build makes).
    explicit ActivityRun(const std::string& titleDataFolder);
    ~ActivityRun();

    WalkGame& Game() const;
    // The game's guided walk (its second walk).
    GuidedWalk& Guided() const;
    // A left click at a screen point, dispatched at once.
    void Click(Point p);
    void ClickButton(int index);
    void Key(uint32_t key);
    // The trace lines written so far.
    std::vector<std::string> Trace() const;
    // Trace lines whose event is the given one.
    std::vector<std::string> Events(const std::string& event) const;

    test::TempDir dir;
    std::unique_ptr<platform::HeadlessPlatform> headless;
    std::unique_ptr<ActivityTitle> title;
    TraceFile trace;

private:
    void Start();
};

// Run after the activity's Tick while a test sets it.
std::function<void()>& TickHook();

// A value of a trace line ("x" in {"t":1,"event":"move","x":4} gives "4").
std::string Field(const std::string& line, const std::string& name);
// A number of a trace line; 0 when it has none.
int Number(const std::string& line, const char* name);

}  // namespace acttest
