// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title's main window as the main frame drives it: its caption, how the 640 x 480
// view is placed on the screen, the margin tile, the display-mode change of the
// title's host, and where a pointer position lands in the view.
//
// Called on the user-interface thread by the main frame: Open once after the
// display exists, then mode changes at every activation. The desktop window is the
// SDL display's own window; the headless twin (HeadlessMainWindow.h) records what it
// was asked.

#include <span>
#include <string>
#include <vector>

#include "base/Types.h"

namespace platform {

enum class ViewPlacement {
    ScaledFullScreen,   // display-mode switching on: the picture fills the screen, 4:3 kept
    CentredFullScreen,  // switching off: the screen as it is, view centred on the margin
    Window,             // a normal resizable window: whole multiples, then to fit
};

class IMainWindow {
public:
    virtual ~IMainWindow() = default;
    virtual void Open(const std::string& caption, ViewPlacement placement) = 0;
    virtual void SetPlacement(ViewPlacement placement) = 0;
    // A 32 x 32 tile, rows top first; empty for a black margin.
    virtual void SetMarginTile(std::span<const Rgb> tile) = 0;
    // The host's display-mode change: (640, 480) asks for the title's mode, (0, 0)
    // for the system's own. The monitor's mode is never changed here; 0 is success.
    virtual int ChangeDisplayMode(int width, int height) = 0;
    // Whether window point (x, y) lies on the view, and where.
    virtual bool ToView(Point window, Point* view) const = 0;
    // Every key goes to this window while it has the focus, the window manager's
    // own shortcuts (Alt+Tab) included: the classroom lock.
    virtual void GrabKeyboard(bool grab) = 0;
};

}  // namespace platform
