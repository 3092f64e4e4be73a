// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The launcher's X connection: the black window that hides the desktop while the
// steps run, the waiting that keeps it answered, and the captions of the other
// programs' top-level windows.
//
// Used by the launcher's main thread only. Open() once at start; Idle() in every
// wait; Close() (or the destructor) at the end. Without a display every call is
// harmless: Idle() just sleeps and no caption is found.

#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace launcher {

class XSession {
public:
    XSession() = default;
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Opens the display named by $DISPLAY and shows the black full-screen window.
    // Answers false (and stays without a display) when none can be opened.
    bool Open();
    void Close();

    // Waits up to `ms` while throwing away the clicks, keys and close requests
    // the window receives; may return early when an event arrives.
    void Idle(int ms);

    // Captions of the top-level windows, each as FitCaption gives it.
    std::vector<std::string> TopLevelCaptions();

private:
    void CreateBlackWindow();
    void WaitUntilMapped();
    void Activate();
    void DrainEvents();

    Display* display_ = nullptr;
    unsigned long window_ = 0;
};

}  // namespace launcher
