// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Other programs' top-level windows: find one by window class or by caption, post it
// a message, bring it to the front. On the desktop this is Xlib: the class is the
// class part of WM_CLASS, the caption _NET_WM_NAME or WM_NAME, and a posted message
// is a ClientMessage of type "_QUORIN_MESSAGE" carrying (message number, first
// parameter, second parameter) in its first three longs. Without an X display
// nothing is found and nothing is sent.
//
// Called on the user-interface thread: at engine construction (helper window), at
// application start (an earlier copy), at quit and shut-down (helper message), and
// by the frame's Exit command. The headless twin (HeadlessWindows.h) holds windows
// that tests add and records what was posted and raised.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// 0 is "no window".
using WindowId = uint64_t;

class IWindows {
public:
    virtual ~IWindows() = default;
    virtual WindowId FindByClass(const std::string& windowClass) = 0;
    virtual WindowId FindByCaption(const std::string& caption) = 0;
    virtual bool Post(WindowId window, uint32_t message, int64_t first, int64_t second) = 0;
    virtual bool BringToFront(WindowId window) = 0;
};

// Opens the display named by $DISPLAY; with none, a service that finds nothing.
std::unique_ptr<IWindows> MakeXWindows();

}  // namespace platform
