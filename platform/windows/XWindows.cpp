// SPDX-License-Identifier: GPL-3.0-or-later
// Other programs' windows through Xlib.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <functional>

#include "platform/windows/Windows.h"

namespace platform {

namespace {

// Windows may vanish between listing and asking; such errors are expected and
// must not end the program, so they are ignored while this service talks to X.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

class ErrorTrap {
public:
    // Installs the ignoring handler for the trap's lifetime and keeps the previous one to restore.
    explicit ErrorTrap(Display* display) : display_(display), previous_(XSetErrorHandler(IgnoreXError)) {}
    ~ErrorTrap() {
        // XSync makes the errors caused by requests inside the scope arrive while the ignoring
        // handler is still in place. Only then is the previous handler put back.
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

private:
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*);
};

// Stands in when no display could be opened: every find gives 0 and every post or raise gives
// false.
class NoWindows final : public IWindows {
public:
    WindowId FindByClass(const std::string&) override { return 0; }
    WindowId FindByCaption(const std::string&) override { return 0; }
    bool Post(WindowId, uint32_t, int64_t, int64_t) override { return false; }
    bool BringToFront(WindowId) override { return false; }
};

class XWindows final : public IWindows {
public:
    explicit XWindows(Display* display) : display_(display) {}
    // Owns the connection that MakeXWindows opened. Copying is deleted so it is closed only once.
    ~XWindows() override { XCloseDisplay(display_); }
    XWindows(const XWindows&) = delete;
    XWindows& operator=(const XWindows&) = delete;

    WindowId FindByClass(const std::string& windowClass) override {
        return Find([&](Window w) {
            XClassHint hint{};
            // Fails when the window has gone; that counts as no match.
            if (!XGetClassHint(display_, w, &hint)) return false;
            // Compares only the class part of WM_CLASS, not the instance name. Both strings are
            // freed whether or not they matched.
            bool match = hint.res_class && windowClass == hint.res_class;
            if (hint.res_name) XFree(hint.res_name);
            if (hint.res_class) XFree(hint.res_class);
            return match;
        });
    }

    WindowId FindByCaption(const std::string& caption) override {
        // The caption must match whole and exactly.
        return Find([&](Window w) { return CaptionOf(w) == caption; });
    }

    bool Post(WindowId window, uint32_t message, int64_t first, int64_t second) override {
        if (window == 0) return false;
        ErrorTrap trap(display_);
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = static_cast<Window>(window);
        // The atom is created if absent (False), so sender and receiver agree on it by name alone.
        event.xclient.message_type = XInternAtom(display_, "_QUORIN_MESSAGE", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(message);
        event.xclient.data.l[1] = static_cast<long>(first);
        event.xclient.data.l[2] = static_cast<long>(second);
        // With an empty event mask, X delivers the event to the client that created the window. A
        // nonzero status only means the event was sent.
        Status sent = XSendEvent(display_, static_cast<Window>(window), False, NoEventMask, &event);
        XFlush(display_);
        return sent != 0;
    }

    bool BringToFront(WindowId window) override {
        if (window == 0) return false;
        ErrorTrap trap(display_);
        // The request goes two ways. _NET_ACTIVE_WINDOW is sent to the root for a window manager
        // to act on, and XMapRaised maps and raises the window directly when none acts. The call
        // answers true for any nonzero id.
        Window root = DefaultRootWindow(display_);
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = static_cast<Window>(window);
        event.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 1;  // a normal application asks
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XMapRaised(display_, static_cast<Window>(window));
        XFlush(display_);
        return true;
    }

private:
    std::string CaptionOf(Window w) {
        // Prefers _NET_WM_NAME as UTF-8, reading up to 1024 longs. When that is empty or of
        // another type, it falls back to WM_NAME through XFetchName.
        Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
        Atom netName = XInternAtom(display_, "_NET_WM_NAME", False);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string caption;
        if (XGetWindowProperty(display_, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
                Success &&
            data && type == utf8 && format == 8) {
            caption.assign(reinterpret_cast<const char*>(data), count);
        }
        if (data) XFree(data);
        if (!caption.empty()) return caption;
        char* name = nullptr;
        if (XFetchName(display_, w, &name) && name) {
            caption = name;
            XFree(name);
        }
        return caption;
    }

    // Top-level windows and, for window managers that put clients into frames, the
    // frames' children.
    WindowId Find(const std::function<bool(Window)>& match) {
        // A single trap covers the whole walk, since any window may vanish mid-walk.
        ErrorTrap trap(display_);
        // The walk starts at depth 1 and first tests all children of a parent, then descends only
        // while depth < 2. That reaches top-level windows and their direct children (frame
        // clients), but no deeper.
        std::function<WindowId(Window, int)> walk = [&](Window parent, int depth) -> WindowId {
            Window rootReturn = 0, parentReturn = 0;
            Window* children = nullptr;
            unsigned int count = 0;
            // A failed query, such as a window that has gone, just yields nothing under it.
            if (!XQueryTree(display_, parent, &rootReturn, &parentReturn, &children, &count)) return 0;
            WindowId found = 0;
            for (unsigned int i = 0; i < count && !found; ++i) {
                // XQueryTree lists children bottom-most first, so the lowest-stacked match wins.
                if (match(children[i])) found = children[i];
            }
            for (unsigned int i = 0; i < count && !found && depth < 2; ++i) found = walk(children[i], depth + 1);
            if (children) XFree(children);
            return found;
        };
        return walk(DefaultRootWindow(display_), 1);
    }

    Display* display_;
};

}  // namespace

std::unique_ptr<IWindows> MakeXWindows() {
    // A null name opens the display named by $DISPLAY.
    Display* display = XOpenDisplay(nullptr);
    if (!display) return std::make_unique<NoWindows>();
    return std::make_unique<XWindows>(display);
}

}  // namespace platform
