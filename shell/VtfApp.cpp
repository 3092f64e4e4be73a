// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/VtfApp.h"

#include "graphics/Exceptions.h"
#include "engine/VtrEngine.h"
#include "platform/Platform.h"
#include "shell/Startup.h"

CVtfApp::~CVtfApp() {
    try {
        frame_.reset();
    } catch (...) {
        // The program is ending; a failure while closing has nothing left to tell.
    }
}

bool CVtfApp::InitInstance() {
    platform::IDisplay* display = engine_.Platform().display.get();
    if (!ApplicationStart(engine_, display ? display->BitsPerPixel() : 8)) {
        ended_ = true;
        status_ = 1;
        return false;
    }
    frame_ = std::make_unique<CMainFrame>(engine_, options_);
    engine_.dispatchMessage = [this](const platform::Event& event) { frame_->Dispatch(event); };
    try {
        if (!frame_->Create()) {
            ended_ = true;
            status_ = 1;
            return false;
        }
    } catch (const CVtrExceptionBase& e) {
        e.Report();
        EndAfterFailure();
        return false;
    }
    if (frame_->Closed()) ended_ = true;
    return true;
}

void CVtfApp::EndAfterFailure() {
    ended_ = true;
    status_ = 1;
    // One attempt to close down in order (the preferences are saved there); the
    // engine is then stopped whatever happened.
    try {
        if (frame_) frame_->OnClose();
    } catch (...) {
    }
    engine_.running = false;
}

bool CVtfApp::PumpOne(uint32_t timeoutMs) {
    if (ended_ || !frame_) return false;
    try {
        if (auto event = engine_.Platform().events->Wait(timeoutMs)) frame_->Dispatch(*event);
        if (frame_->Closed()) ended_ = true;
    } catch (const CVtrExceptionBase& e) {
        e.Report();
        EndAfterFailure();
    }
    return !ended_;
}

int CVtfApp::Run() {
    while (PumpOne(1000)) {
    }
    return status_;
}
