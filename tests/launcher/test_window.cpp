// SPDX-License-Identifier: GPL-3.0-or-later
// A small X client for the launcher's tests.
//
//   launcher_test_window show CAPTION MS SHOWN_FILE GONE_FILE
//       maps a top-level window with that caption, touches SHOWN_FILE once it is
//       mapped, keeps it MS milliseconds, destroys it and touches GONE_FILE.
//   launcher_test_window probe OUT_FILE
//       writes "covering=N black=B": how many mapped top-level windows cover the
//       whole screen, and whether every pixel of the screen is black (1) or not (0).

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The milliseconds are split into seconds and nanoseconds; 1500 becomes {1, 500000000}. When
// nanosleep is interrupted it writes the time still left into ts, so the loop sleeps only the
// rest.
void SleepMs(long ms) {
    timespec ts{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0) {
    }
}

// Gives true only when both the open and the close succeed, so a failing buffered write, which
// shows up at close, also counts as a failure.
bool WriteText(const char* path, const std::string& text) {
    FILE* f = std::fopen(path, "w");
    if (!f) return false;
    std::fputs(text.c_str(), f);
    return std::fclose(f) == 0;
}

// Sets the caption twice: as WM_NAME through XStoreName, and as UTF-8 _NET_WM_NAME. That way a
// reader of either property sees it.
int Show(Display* d, const char* caption, long ms, const char* shownFile, const char* goneFile) {
    int screen = DefaultScreen(d);
    Window w = XCreateSimpleWindow(d, RootWindow(d, screen), 40, 40, 200, 100, 0,
                                   BlackPixel(d, screen), WhitePixel(d, screen));
    XStoreName(d, w, caption);
    Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    XChangeProperty(d, w, netName, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(caption), static_cast<int>(std::strlen(caption)));
    // StructureNotifyMask is what delivers MapNotify. Waiting for that event means SHOWN_FILE
    // appears only once the server has really mapped the window.
    XSelectInput(d, w, StructureNotifyMask);
    XMapRaised(d, w);
    XEvent e;
    do {
        XNextEvent(d, &e);
    } while (e.type != MapNotify);
    if (!WriteText(shownFile, "shown\n")) return 1;
    SleepMs(ms);
    XDestroyWindow(d, w);
    // XSync waits until the server has handled the destroy, so the window is gone before GONE_FILE
    // is written.
    XSync(d, False);
    return WriteText(goneFile, "gone\n") ? 0 : 1;
}

int Probe(Display* d, const char* outFile) {
    int screen = DefaultScreen(d);
    Window root = RootWindow(d, screen);
    int width = DisplayWidth(d, screen), height = DisplayHeight(d, screen);
    Window r, parent, *children = nullptr;
    unsigned n = 0;
    int covering = 0;
    // Only direct children of the root are checked. A child counts when it is viewable and its
    // rectangle reaches every edge of the screen.
    if (XQueryTree(d, root, &r, &parent, &children, &n)) {
        for (unsigned i = 0; i < n; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && a.x <= 0 &&
                a.y <= 0 && a.x + a.width >= width && a.y + a.height >= height) {
                ++covering;
            }
        }
        if (children) XFree(children);
    }
    // If the image cannot be read, black stays false. Otherwise the scan stops at the first pixel
    // that is not the screen's black pixel.
    XImage* image = XGetImage(d, root, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    bool black = image != nullptr;
    for (int y = 0; black && y < height; ++y) {
        for (int x = 0; black && x < width; ++x) black = XGetPixel(image, x, y) == BlackPixel(d, screen);
    }
    if (image) XDestroyImage(image);
    std::string text = "covering=" + std::to_string(covering) + " black=" + (black ? "1" : "0") + "\n";
    return WriteText(outFile, text) ? 0 : 1;
}

}  // namespace

// Exit codes: 2 when the display cannot be opened or the arguments do not match, 1 when an output
// file cannot be written, 0 otherwise.
int main(int argc, char** argv) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "launcher_test_window: cannot open the display\n");
        return 2;
    }
    int rc = 2;
    if (argc == 6 && std::strcmp(argv[1], "show") == 0) {
        // std::atol gives 0 for text that is not a number, and the window is then destroyed right
        // after it is mapped.
        rc = Show(d, argv[2], std::atol(argv[3]), argv[4], argv[5]);
    } else if (argc == 3 && std::strcmp(argv[1], "probe") == 0) {
        rc = Probe(d, argv[2]);
    } else {
        std::fprintf(stderr, "usage: launcher_test_window show CAPTION MS SHOWN GONE | probe OUT\n");
    }
    XCloseDisplay(d);
    return rc;
}
