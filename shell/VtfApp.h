// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application object: start-up checks, the main frame with its view, and the
// run loop that takes messages from the queue and dispatches them until the main
// window is closed. An exception of the framework that reaches the loop ends the
// program (the fatal-error guard has told the user already).

#include <cstdint>
#include <memory>

#include "shell/MainFrame.h"

class CVtrEngine;

class CVtfApp {
public:
    CVtfApp(CVtrEngine& engine, FrameOptions options) : engine_(engine), options_(options) {}
    ~CVtfApp();

    // Refuses a second copy and too few colours, then makes the frame and the view;
    // false ends the program at once.
    bool InitInstance();
    // Runs until the program ends; the exit status.
    int Run();
    // Takes at most one message (waiting up to timeoutMs) and dispatches it; false
    // once the program has ended.
    bool PumpOne(uint32_t timeoutMs);
    bool Ended() const { return ended_; }
    const CVtrEngine& Engine() const { return engine_; }
    // 0 after a normal close, 1 when a failure ended the program.
    int ExitStatus() const { return status_; }
    CMainFrame* Frame() { return frame_.get(); }

private:
    void EndAfterFailure();

    CVtrEngine& engine_;
    FrameOptions options_;
    std::unique_ptr<CMainFrame> frame_;
    bool ended_ = false;
    int status_ = 0;
};
