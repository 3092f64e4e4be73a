// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/XSession.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <fcntl.h>
#include <poll.h>
#include <time.h>

#include <cstring>

#include "launcher/Captions.h"

namespace launcher {

namespace {

// Other programs' windows come and go while we read them; a vanished window is
// not an error worth ending the launcher for.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

void SleepMs(int ms) {
    if (ms <= 0) return;
    timespec ts{ms / 1000, (ms % 1000) * 1000000L};
    while (::nanosleep(&ts, &ts) != 0) {
    }
}

// The bytes of a window property of `type` (any type when AnyPropertyType), up to
// `maxBytes`.
bool ReadProperty(Display* d, Window w, Atom property, Atom type, long maxBytes,
                  std::vector<unsigned char>& out, int* formatOut = nullptr) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    int status = XGetWindowProperty(d, w, property, 0, (maxBytes + 3) / 4, False, type,
                                    &actualType, &format, &count, &after, &data);
    bool ok = status == Success && actualType != None && data != nullptr;
    if (ok) {
        size_t unit = format == 32 ? sizeof(long) : static_cast<size_t>(format / 8);
        out.assign(data, data + count * unit);
        if (formatOut) *formatOut = format;
    }
    if (data) XFree(data);
    return ok;
}

std::string Caption(Display* d, Window w) {
    Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    std::vector<unsigned char> bytes;
    if (ReadProperty(d, w, netName, utf8, 1024, bytes) && !bytes.empty()) {
        return FitCaption(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    XTextProperty text{};
    std::string caption;
    if (XGetWMName(d, w, &text) && text.value) {
        char** list = nullptr;
        int n = 0;
        if (Xutf8TextPropertyToTextList(d, &text, &list, &n) >= Success && list && n > 0 && list[0]) {
            caption = FitCaption(list[0]);
        }
        if (list) XFreeStringList(list);
        XFree(text.value);
    }
    return caption;
}

// The managed windows of an EWMH window manager, when one is running.
bool ManagedWindows(Display* d, Window root, std::vector<Window>& out) {
    Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom clients = XInternAtom(d, "_NET_CLIENT_LIST", False);
    std::vector<unsigned char> bytes;
    int format = 0;
    if (!ReadProperty(d, root, check, XA_WINDOW, 4, bytes, &format) || format != 32 || bytes.empty()) {
        return false;
    }
    Window wm = 0;
    std::memcpy(&wm, bytes.data(), sizeof wm);
    // A property left behind by a window manager that has gone points nowhere.
    if (!ReadProperty(d, wm, check, XA_WINDOW, 4, bytes, &format) || bytes.empty()) return false;
    if (!ReadProperty(d, root, clients, XA_WINDOW, 4L * 65536, bytes, &format) || format != 32) {
        return false;
    }
    out.resize(bytes.size() / sizeof(Window));
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(Window));
    return true;
}

// The program's window inside a window manager's frame: the first one, depth
// first, that carries WM_STATE.
Window ClientInside(Display* d, Window frame, int depth) {
    Atom wmState = XInternAtom(d, "WM_STATE", False);
    std::vector<unsigned char> bytes;
    if (ReadProperty(d, frame, wmState, AnyPropertyType, 4, bytes)) return frame;
    if (depth == 0) return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(d, frame, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && !found; ++i) found = ClientInside(d, children[i], depth - 1);
    }
    if (children) XFree(children);
    return found;
}

// Without a window manager's list: the mapped children of the root, or the
// programs' windows in their frames.
std::vector<Window> MappedTopLevels(Display* d, Window root) {
    std::vector<Window> out;
    Window r = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, root, &r, &parent, &children, &n)) return out;
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state == IsUnmapped) continue;
        Window client = ClientInside(d, children[i], 3);
        out.push_back(client ? client : children[i]);
    }
    if (children) XFree(children);
    return out;
}

}  // namespace

XSession::~XSession() { Close(); }

bool XSession::Open() {
    Close();
    XSetErrorHandler(IgnoreXError);
    display_ = XOpenDisplay(nullptr);
    if (!display_) return false;
    // The started programs must not inherit our connection.
    ::fcntl(ConnectionNumber(display_), F_SETFD, FD_CLOEXEC);
    CreateBlackWindow();
    return true;
}

void XSession::Close() {
    if (!display_) return;
    if (window_) XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
    display_ = nullptr;
    window_ = 0;
}

void XSession::CreateBlackWindow() {
    Display* d = display_;
    int screen = DefaultScreen(d);
    Window root = RootWindow(d, screen);
    XSetWindowAttributes attrs{};
    // The server fills the window with its background on every exposure, so it
    // stays black however long a step keeps us from our event queue.
    attrs.background_pixel = BlackPixel(d, screen);
    attrs.event_mask = ButtonPressMask | ButtonReleaseMask | KeyPressMask | KeyReleaseMask |
                       StructureNotifyMask;
    attrs.cursor = XCreateFontCursor(d, XC_left_ptr);
    unsigned width = static_cast<unsigned>(DisplayWidth(d, screen));
    unsigned height = static_cast<unsigned>(DisplayHeight(d, screen));
    window_ = XCreateWindow(d, root, 0, 0, width, height, 0, CopyFromParent, InputOutput,
                            CopyFromParent, CWBackPixel | CWEventMask | CWCursor, &attrs);

    XSizeHints size{};
    size.flags = USPosition | USSize;
    size.width = static_cast<int>(width);
    size.height = static_cast<int>(height);
    XSetWMNormalHints(d, window_, &size);
    XClassHint cls{};
    char name[] = "launcher";
    char className[] = "Launcher";
    cls.res_name = name;
    cls.res_class = className;
    XSetClassHint(d, window_, &cls);
    // A close request from the window manager arrives as a message we ignore.
    Atom deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(d, window_, &deleteWindow, 1);
    // No decorations, and full screen where a window manager honours it.
    Atom motif = XInternAtom(d, "_MOTIF_WM_HINTS", False);
    long hints[5] = {2, 0, 0, 0, 0};  // flags: decorations; decorations: none
    XChangeProperty(d, window_, motif, motif, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 5);
    Atom state = XInternAtom(d, "_NET_WM_STATE", False);
    long fullscreen = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False));
    XChangeProperty(d, window_, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&fullscreen), 1);

    XMapRaised(d, window_);
    WaitUntilMapped();
    Activate();
    XFlush(d);
}

void XSession::WaitUntilMapped() {
    // Bounded: a window manager that never maps us must not stop the steps.
    for (int waited = 0; waited < 2000; waited += 20) {
        XEvent event;
        if (XCheckTypedWindowEvent(display_, window_, MapNotify, &event)) return;
        SleepMs(20);
    }
}

void XSession::Activate() {
    Display* d = display_;
    Window root = DefaultRootWindow(d);
    XSetInputFocus(d, window_, RevertToParent, CurrentTime);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window_;
    e.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1;  // from an application
    XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

void XSession::DrainEvents() {
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);  // clicks, keys and close requests go nowhere
    }
}

void XSession::Idle(int ms) {
    if (!display_) {
        SleepMs(ms);
        return;
    }
    XFlush(display_);
    if (XPending(display_) == 0) {
        pollfd p{ConnectionNumber(display_), POLLIN, 0};
        ::poll(&p, 1, ms > 0 ? ms : 0);
    }
    DrainEvents();
}

std::vector<std::string> XSession::TopLevelCaptions() {
    std::vector<std::string> captions;
    if (!display_) return captions;
    Window root = DefaultRootWindow(display_);
    std::vector<Window> windows;
    if (!ManagedWindows(display_, root, windows)) windows = MappedTopLevels(display_, root);
    for (Window w : windows) {
        if (w == window_) continue;
        captions.push_back(Caption(display_, w));
    }
    return captions;
}

}  // namespace launcher
