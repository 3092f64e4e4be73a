// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/RunningTitle.h"

#include <algorithm>

#include "engine/ModuleHandlers.h"
#include "platform/Platform.h"
#include "platform/clock/HeadlessClock.h"
#include "platform/files/FileSystem.h"
#include "platform/files/HeadlessFileSystem.h"

namespace test {

std::vector<std::string>& HandlerLog() {
    // A function-local static, so it exists before any handler runs and is shared by every title
    // in the process. The RunningTitle constructor and destructor clear it so that each test
    // starts empty.
    static std::vector<std::string> log;
    return log;
}

ModuleHandlers& RecordingHandlers() {
    // Built once, on the first call, by the lambda that is called at once. Later calls return the
    // same object, so the pointer that GetModuleHandlers hands out stays valid.
    static ModuleHandlers table = [] {
        ModuleHandlers h;
        h.Enter = [] { HandlerLog().push_back("Enter"); };
        h.Run = [] { HandlerLog().push_back("Run"); };
        h.Tick = [] { HandlerLog().push_back("Tick"); };
        h.KeyDown = [](uint32_t key) { HandlerLog().push_back("Key " + std::to_string(key)); };
        h.StaticClicked = [](CVtrStatic*, int number) -> int16_t {
            HandlerLog().push_back("Static " + std::to_string(number));
            return 1;
        };
        h.Leave = [] { HandlerLog().push_back("Leave"); };
        h.ModeChanged = [](uint32_t code) { HandlerLog().push_back("Mode " + std::to_string(code)); };
        return h;
    }();
    return table;
}

RunningTitle::RunningTitle(std::string commandLine, bool start) : headless(platform::MakeHeadlessPlatform()) {
    HandlerLog().clear();
    WriteSmallTitle(dir.Path());
    headless->files->SetProgramFolder(dir.Path());
    // Set before the title is made, so the title's first reads of the clock give 100000.
    headless->clock->Set(100000);
    title = std::make_unique<RecordingTitle>(headless->platform, std::move(commandLine));
    title->EngineInit();
    if (start) title->EngineStart();
}

RunningTitle::~RunningTitle() {
    title.reset();
    // Cleared after the title is destroyed, so entries logged during teardown do not reach the
    // next test.
    HandlerLog().clear();
}

int RunningTitle::Count(const std::string& entry) const {
    // Counts exact matches only, so an entry must be written whole, as "Key 65".
    return static_cast<int>(std::count(HandlerLog().begin(), HandlerLog().end(), entry));
}

std::vector<std::string> MessageBoxTexts(const platform::HeadlessMessageBox& boxes) {
    std::vector<std::string> out;
    for (const auto& shown : boxes.Log()) out.push_back(shown.text);
    return out;
}

void PumpUntilEmpty(CVtfApp& app, platform::HeadlessEventQueue& events) {
    // PumpOne runs before the queue is checked, so there is at least one pump even when the queue
    // is already empty.
    while (app.PumpOne(0) && events.Pending() > 0) {
    }
}

void PumpInput(CVtfApp& app, platform::HeadlessEventQueue& events) {
    // Input is checked first here, so nothing is pumped when no input is waiting.
    while (events.InputPending() && app.PumpOne(0)) {
    }
}

}  // namespace test
