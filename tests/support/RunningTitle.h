// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A started title on the headless platform over the small title of TitleData, with
// a handler table for module 4 that records what the engine called.

#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/events/HeadlessEvents.h"
#include "platform/windows/HeadlessMessageBox.h"
#include "shell/MarbleknotTitle.h"
#include "shell/VtfApp.h"
#include "tests/support/TitleData.h"

namespace test {

// What the module's handlers saw, in order ("Enter", "Run", "Tick", "Key 65",
// "Mode 1", "Leave", "Static 10", ...).
std::vector<std::string>& HandlerLog();
// The handler table the test title gives module 4; its entries log into HandlerLog.
ModuleHandlers& RecordingHandlers();

// The texts of the message boxes shown so far, in order.
std::vector<std::string> MessageBoxTexts(const platform::HeadlessMessageBox& boxes);
// Lets the application take messages until the queue is empty.
void PumpUntilEmpty(CVtfApp& app, platform::HeadlessEventQueue& events);
// Lets the application take messages until no mouse or key input is left.
void PumpInput(CVtfApp& app, platform::HeadlessEventQueue& events);

class RecordingTitle : public CMarbleknotTitle {
public:
    using CMarbleknotTitle::CMarbleknotTitle;
    const ModuleHandlers* GetModuleHandlers(int module) override {
        return module == 4 ? &RecordingHandlers() : nullptr;
    }
    int16_t RunAdultOptions() override {
        HandlerLog().push_back("AdultOptions");
        return adultAnswer;
    }
    int16_t adultAnswer = 1;
};

// A title whose resource folder is given rather than searched for; module 0's file
// must be in it.
class FolderTitle : public CMarbleknotTitle {
public:
    FolderTitle(platform::Platform& platform, std::string folder)
        : CMarbleknotTitle(platform, ""), folder_(std::move(folder)) {}

protected:
    bool FindResourceFolder() override {
        install.resourcePath = folder_;
        return OpenResourceFile(0, false);
    }

private:
    std::string folder_;
};

class RunningTitle {
public:
    // Writes the small title, runs EngineInit and, with start set, EngineStart (which
    // enters module 4). The clock stands still between reads unless a test moves it.
    explicit RunningTitle(std::string commandLine = "", bool start = true);
    ~RunningTitle();
    int Count(const std::string& entry) const;

    TempDir dir;
    std::unique_ptr<platform::HeadlessPlatform> headless;
    std::unique_ptr<RecordingTitle> title;
};

}  // namespace test
