// SPDX-License-Identifier: GPL-3.0-or-later
// The scripted headless run drives a dialog like the rest of the program: the key
// chord opens a dialog inside the engine's key handler, and the script's next
// clicks, keys, waits and pictures reach that dialog's own event loop.

#include <gtest/gtest.h>

#include <sstream>

#include "dialog/DialogServices.h"
#include "dialog/ModalDialog.h"
#include "platform/Platform.h"
#include "platform/clock/HeadlessClock.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/events/HeadlessEvents.h"
#include "platform/files/HeadlessFileSystem.h"
#include "resources/PrefsFormat.h"
#include "shell/ScriptRun.h"
#include "shell/VtfApp.h"
#include "tests/shell/PngPicture.h"
#include "tests/support/RunningTitle.h"

namespace {

using test::HandlerLog;

// OK (id 1) is the default button and Cancel has id 2. Radios 10 and 11 form one group starting at
// 10. The letter after "&" is the control's key, so "key n" picks On.
DialogTemplate Options() {
    DialogTemplate d;
    d.caption = "Options";
    d.width = 150;
    d.height = 80;
    ControlTemplate ok{ControlKind::PushButton, 1, "&OK", {5, 60, 50, 16}};
    ok.isDefault = true;
    ControlTemplate on{ControlKind::RadioButton, 10, "O&n", {10, 10, 50, 10}};
    on.groupStart = true;
    d.controls = {ok, {ControlKind::PushButton, 2, "&Cancel", {60, 60, 50, 16}}, on,
                  {ControlKind::RadioButton, 11, "O&ff", {10, 25, 50, 10}}};
    return d;
}

struct LoggingOwner : IDialogOwner {
    // Checks Off (11) within the group 10..11 when the dialog opens. OnCommand logs each command
    // and then defers to the base handler, which the logs show ends the dialog for ids 1 and 2.
    void OnStart(IDialogControls& c) override { c.CheckRadio(10, 11, 11); }
    void OnCommand(IDialogControls& c, int id) override {
        HandlerLog().push_back("Command " + std::to_string(id));
        IDialogOwner::OnCommand(c, id);
    }
};

// A title whose adult options are a dialog of the toolkit.
class DialogTitle : public test::RecordingTitle {
public:
    using RecordingTitle::RecordingTitle;
    // Runs the dialog modally inside the engine's key handler and logs the id it ended with.
    int16_t RunAdultOptions() override {
        LoggingOwner owner;
        const int id = RunDialog(Options(), owner, EngineDialogServices(*this));
        HandlerLog().push_back("Ended " + std::to_string(id));
        return 1;
    }
};

class DialogScriptTest : public ::testing::Test {
protected:
    // Starts the title and pumps until it is running. A ModalDialog built from the same template
    // then finds where Off sits on screen and a point 10,6 into the window, on its caption. The
    // log is cleared last so each test sees only its own entries.
    void SetUp() override {
        HandlerLog().clear();
        test::WriteSmallTitle(dir.Path());
        headless->files->SetProgramFolder(dir.Path());
        title = std::make_unique<DialogTitle>(headless->platform, "");
        app = std::make_unique<CVtfApp>(*title, FrameOptions{});
        ASSERT_TRUE(app->InitInstance());
        // PumpOne(0) is called until the title runs or pumping stops. The assert after it catches
        // the second case.
        while (!title->running && app->PumpOne(0)) {
        }
        ASSERT_EQ(title->running, 1);
        ModalDialog layout(Options(), EngineDialogServices(*title));
        off = layout.ScreenRectOf(11);
        caption = {layout.WindowRect().left + 10, layout.WindowRect().top + 6};
        HandlerLog().clear();
    }
    void TearDown() override { HandlerLog().clear(); }
    int Run(const std::string& script) {
        std::istringstream in(script);
        return RunScript(*app, *headless, in, "test");
    }
    static std::string At(Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
    std::vector<std::string> Log() {
        std::vector<std::string> log = HandlerLog();
        // Ticks come at a rate set by the clock, so they are dropped to make the log's order
        // comparable.
        std::erase(log, "Tick");
        return log;
    }

    test::TempDir dir;
    std::unique_ptr<platform::HeadlessPlatform> headless = platform::MakeHeadlessPlatform();
    std::unique_ptr<DialogTitle> title;
    std::unique_ptr<CVtfApp> app;
    Rect off;
    Point caption;
};

TEST_F(DialogScriptTest, ClicksAndKeysReachTheOpenDialog) {
    // The chord opens the dialog, which is logged as Leave. Clicking the centre of Off gives
    // Command 11, "n" gives Command 10, and Return presses the default OK (Command 1, Ended 1).
    // The engine then re-enters the module, and Ctrl+Q ends the program with Leave.
    ASSERT_EQ(Run("wait 300\nkey a ctrl shift\nclick " + At({(off.left + off.right) / 2, (off.top + off.bottom) / 2}) +
                  "\nkey n\nkey return\nwait 300\nkey q ctrl\n"),
              0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"Leave", "Command 11", "Command 10", "Command 1", "Ended 1", "Enter",
                                               "Mode 1", "Run", "Leave"}));
    EXPECT_TRUE(app->Ended());
}

TEST_F(DialogScriptTest, APictureTakenWhileTheDialogIsOpenShowsIt) {
    ASSERT_EQ(Run("wait 300\nkey a ctrl alt\nwait 500\nshot " + dir.File("open.png") + "\nkey escape\nwait 300\nshot " +
                  dir.File("closed.png") + "\n"),
              0);
    test::Picture open, closed;
    ASSERT_TRUE(test::ReadPng(dir.File("open.png"), &open));
    ASSERT_TRUE(test::ReadPng(dir.File("closed.png"), &closed));
    const Rgb navy{0, 0, 128};
    // The navy caption shows only while the dialog is open. After Escape (Command 2, Cancel), the
    // same point shows the module's scene.
    EXPECT_EQ(open.At(caption.x, caption.y), navy) << "the dialog's caption";
    EXPECT_NE(closed.At(caption.x, caption.y), navy) << "the module's scene again";
    EXPECT_EQ(Log(), (std::vector<std::string>{"Leave", "Command 2", "Ended 2", "Enter", "Mode 1", "Run", "Leave"}));
}

TEST_F(DialogScriptTest, AScriptThatEndsWithTheDialogOpenClosesItAsCancelAndEndsNormally) {
    // Tab only moves the focus, so the script ends with the dialog still open. The run still
    // returns 0, and log[0] is the Leave from opening it.
    EXPECT_EQ(Run("wait 300\nkey a ctrl shift\nkey tab\n"), 0);
    EXPECT_TRUE(app->Ended());
    const auto log = Log();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[1], "Command 2");
    EXPECT_EQ(log[2], "Ended 2");
}

// The main window closed while the dialog is open: the dialog ends as Cancel and
// the program ends at once, without entering the module again.
TEST_F(DialogScriptTest, ClosingTheWindowWhileTheDialogIsOpenEndsTheProgramAtOnce) {
    // The close is scheduled 2000 ms ahead while "wait 10000" would run well past it. Keeping the
    // clock under closeAt + 1000 shows that the wait was cut short. The full preferences file is
    // still written.
    const uint32_t closeAt = headless->clock->Peek() + 2000;
    EXPECT_EQ(Run("wait 300\nkey a ctrl shift\nclose-at " + std::to_string(closeAt) + "\nwait 10000\nkey escape\n"), 0);
    EXPECT_TRUE(app->Ended());
    EXPECT_EQ(app->ExitStatus(), 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"Leave", "Command 2", "Ended 2"}));
    EXPECT_LT(headless->clock->Peek(), closeAt + 1000) << "the program ran on after the close";
    EXPECT_EQ(test::ReadBytes(dir.File("Zozoziv.PRF")).size(), kGeneralPrefsSize + TitlePrefs::kSize);
}

TEST_F(DialogScriptTest, AWaitInsideTheDialogLetsTheClockRunOn) {
    Run("wait 300\nkey a ctrl shift\nwait 5000\nkey escape\n");
    EXPECT_EQ(Log()[1], "Command 2") << "Escape reached the dialog after the wait";
    // 300 + 5000 ms of waits: the clock advances while the dialog's own loop is running.
    EXPECT_GE(headless->clock->Peek(), 5300u);
}

}  // namespace
