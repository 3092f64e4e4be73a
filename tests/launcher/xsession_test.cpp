// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher's X session against a private Xvfb server: which windows count as
// top-level and how their captions are read.

#include "launcher/XSession.h"

// gtest before Xlib: Xlib's macros (None, Bool) break gtest's own names.
#include <gtest/gtest.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/launcher/LauncherFolder.h"

namespace {

// Starts a private Xvfb server and points DISPLAY at it while the session is opened. A second
// connection, d, then plays another client that creates windows for the session to find.
class XSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without Xvfb the test is skipped rather than failed.
        if (!xvfb.Start()) GTEST_SKIP() << "Xvfb is not installed or did not start (scripts/install-deps.sh installs it)";
        const char* old = std::getenv("DISPLAY");
        if (old) oldDisplay_ = old;
        // Remembering whether DISPLAY was set at all lets TearDown tell unset from empty and
        // restore the exact earlier state.
        hadDisplay_ = old != nullptr;
        ::setenv("DISPLAY", xvfb.Display().c_str(), 1);
        ASSERT_TRUE(session.Open());
        d = XOpenDisplay(xvfb.Display().c_str());
        ASSERT_NE(d, nullptr);
        root = DefaultRootWindow(d);
    }
    // Closes the test's own connection before the session, then puts DISPLAY back as it was or
    // removes it.
    void TearDown() override {
        if (d) XCloseDisplay(d);
        session.Close();
        if (hadDisplay_) {
            ::setenv("DISPLAY", oldDisplay_.c_str(), 1);
        } else {
            ::unsetenv("DISPLAY");
        }
    }

    // A 50×50 window at 10,10 that is left unmapped when mapped is false.
    Window MakeWindow(Window parent, bool mapped) {
        Window w = XCreateSimpleWindow(d, parent, 10, 10, 50, 50, 0, 0, 0);
        if (mapped) XMapWindow(d, w);
        return w;
    }
    // Writes the name's bytes with no terminator, as a UTF8_STRING property of 8-bit items.
    void SetUtf8Name(Window w, const std::string& name) {
        XChangeProperty(d, w, Atom_("_NET_WM_NAME"), Atom_("UTF8_STRING"), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(name.data()), static_cast<int>(name.size()));
    }
    void SetWindowList(Window on, const char* property, std::vector<Window> windows) {
        // Xlib takes 32-bit property data as an array of long, so the window ids are copied into
        // longs first.
        std::vector<long> values(windows.begin(), windows.end());
        XChangeProperty(d, on, Atom_(property), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(values.data()), static_cast<int>(values.size()));
    }
    Atom Atom_(const char* name) { return XInternAtom(d, name, False); }
    bool Listed(const std::string& caption) {
        // XSync makes sure every change sent through d has reached the server before the session
        // reads the window list.
        XSync(d, False);
        std::vector<std::string> all = session.TopLevelCaptions();
        return std::find(all.begin(), all.end(), caption) != all.end();
    }

    test::XvfbServer xvfb;
    launcher::XSession session;
    Display* d = nullptr;
    Window root = 0;

private:
    std::string oldDisplay_;
    bool hadDisplay_ = false;
};

// Without a window manager only mapped windows are listed. _NET_WM_NAME is preferred over WM_NAME.
// A Latin-1 WM_NAME comes back as UTF-8, so byte E9 becomes C3 A9.
TEST_F(XSessionTest, MappedWindowsWithoutWindowManagerAreListedByCaption) {
    Window modern = MakeWindow(root, true);
    SetUtf8Name(modern, "Utf8 N\xC3\xA4me");
    XStoreName(d, modern, "legacy name");
    Window latin1 = MakeWindow(root, true);
    XStoreName(d, latin1, "Caf\xE9");  // a STRING property is Latin-1
    Window hidden = MakeWindow(root, false);
    XStoreName(d, hidden, "Hidden");
    EXPECT_TRUE(Listed("Utf8 N\xC3\xA4me"));
    EXPECT_FALSE(Listed("legacy name"));  // _NET_WM_NAME comes first
    EXPECT_TRUE(Listed("Caf\xC3\xA9"));
    EXPECT_FALSE(Listed("Hidden"));
}

TEST_F(XSessionTest, ProgramWindowInsideAFrameGivesTheCaption) {
    Window frame = MakeWindow(root, true);
    Window client = MakeWindow(frame, true);
    long normal[2] = {1, 0};
    // WM_STATE {1, 0} marks the inner window as a client in normal state, so the caption is taken
    // from it rather than from its captionless frame.
    XChangeProperty(d, client, Atom_("WM_STATE"), Atom_("WM_STATE"), 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(normal), 2);
    XStoreName(d, client, "Framed Installer");
    EXPECT_TRUE(Listed("Framed Installer"));
}

TEST_F(XSessionTest, RunningWindowManagerListGivesTheWindows) {
    Window wm = MakeWindow(root, false);
    // The check window names itself and the root names it, which is how a running window manager
    // is recognised here. While it runs, _NET_CLIENT_LIST decides: the unmapped listed window
    // counts and the mapped unlisted one does not.
    SetWindowList(wm, "_NET_SUPPORTING_WM_CHECK", {wm});
    SetWindowList(root, "_NET_SUPPORTING_WM_CHECK", {wm});
    Window iconic = MakeWindow(root, false);  // managed but not mapped, as when minimised
    XStoreName(d, iconic, "Managed Setup");
    Window stray = MakeWindow(root, true);
    XStoreName(d, stray, "Unmanaged");
    SetWindowList(root, "_NET_CLIENT_LIST", {iconic});
    EXPECT_TRUE(Listed("Managed Setup"));
    EXPECT_FALSE(Listed("Unmanaged"));

    // The window manager gone, its list on the root is stale: mapped windows count.
    XDestroyWindow(d, wm);
    EXPECT_FALSE(Listed("Managed Setup"));
    EXPECT_TRUE(Listed("Unmanaged"));
}

TEST_F(XSessionTest, LongCaptionIsCutLikeA260CharacterBuffer) {
    Window w = MakeWindow(root, true);
    SetUtf8Name(w, std::string(300, 'c'));
    // A 300-character caption comes back as its first 259 characters.
    EXPECT_TRUE(Listed(std::string(259, 'c')));
}

TEST_F(XSessionTest, IdleSwallowsInputSentToTheBlackWindow) {
    // Find the launcher's window: the one mapped child of the root so far.
    Window r, parent, *children = nullptr;
    unsigned n = 0;
    ASSERT_TRUE(XQueryTree(d, root, &r, &parent, &children, &n));
    ASSERT_EQ(n, 1u);
    Window black = children[0];
    XFree(children);
    XEvent click{};
    click.xbutton.type = ButtonPress;
    click.xbutton.window = black;
    click.xbutton.button = Button1;
    // The click is sent straight to the black window with ButtonPressMask, so its owner receives
    // it.
    XSendEvent(d, black, False, ButtonPressMask, &click);
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = black;
    close.xclient.message_type = Atom_("WM_PROTOCOLS");
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(Atom_("WM_DELETE_WINDOW"));
    // With an event mask of 0, X delivers the event to the client that created the black window.
    XSendEvent(d, black, False, 0, &close);
    // Both events must reach the server before Idle processes input for 200 ms.
    XSync(d, False);
    session.Idle(200);
    XWindowAttributes a{};
    ASSERT_TRUE(XGetWindowAttributes(d, black, &a));
    // The click and the close request left the window mapped and at full screen width.
    EXPECT_EQ(a.map_state, IsViewable);  // still there, still covering
    EXPECT_EQ(a.width, DisplayWidth(d, DefaultScreen(d)));
}

}  // namespace
