// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title's main frame: one borderless full-screen window (or, with --windowed, a
// normal resizable one) holding the view. It decides the drawing route and the
// display-mode switching from the settings, paints the margin, follows activation,
// and carries the accelerators and the Exit command.

#include <cstdint>
#include <memory>

#include "platform/events/Events.h"
#include "shell/VantorView.h"
#include "shell/VtfDoc.h"

class CVtrEngine;

inline constexpr uint32_t kCommandExit = 57665;
inline constexpr uint32_t kCommandNothing = 53251;  // Ctrl+D: carries no action
inline constexpr uint32_t kLauncherCommand = 666;
inline constexpr uint32_t kCommandMessage = 0x0111;
inline constexpr const char* kLauncherCaption = "VTFLauncher";
inline constexpr const char* kProfileMessage = "Quorin is profiling your display for optimum performance!";

struct FrameOptions {
    bool windowed = false;  // a normal window instead of the full screen
    bool kiosk = false;     // the classroom lock: the keyboard grabbed, Ctrl+X ignored
};

class CMainFrame {
public:
    CMainFrame(CVtrEngine& engine, FrameOptions options);
    ~CMainFrame();
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // Opens the window with its caption, margin tile and view.
    bool Create();
    // One message from the queue, after the accelerators. A message that a loop
    // inside a handler took from the queue (a step's frames, speech, a wait) comes
    // back here nested: a close request then is only remembered by the engine
    // (RequestClose), and the window closes when the outermost message is done.
    void Dispatch(const platform::Event& event);
    // The accelerator table: answers the command of a key event, or 0.
    uint32_t TranslateAccelerator(const platform::Event& event);
    void OnCommand(uint32_t command);
    void OnActivateApp(bool active);
    // Left click on the frame outside the view.
    void OnFrameClick();
    void OnClose();

    // Whether a settings source turns a feature off: the registry value under
    // "Software\Quorin", then QUORIN.INI [COMMON] (default "ON"), then the switches.
    static bool SourcesAllow(CVtrEngine& engine, const char* name, const char* upperSwitch,
                             const char* lowerSwitch);

    CVantorView& View() { return view_; }
    bool Closed() const { return closed_; }

    int32_t restoreModeOnDeactivate = 1;
    bool useFastDib = true;

private:
    bool SwitchingAllowed();
    void Route(const platform::Event& event);

    CVtrEngine& engine_;
    FrameOptions options_;
    CVtfDoc document_;
    CVantorView view_;
    bool closed_ = false;
    int dispatchDepth_ = 0;  // messages being dispatched, the nested ones included
};
