// SPDX-License-Identifier: GPL-3.0-or-later
// The main frame and the view over a started title: accelerators and the Exit
// command, display-mode switching by its settings, activation, the drawing route,
// double clicks, frame clicks, and the fatal-error guard.

#include <gtest/gtest.h>

#include <stdexcept>

#include "graphics/Exceptions.h"
#include "engine/ModuleHandlers.h"
#include "engine/Strings.h"
#include "graphics/DibG.h"
#include "platform/events/HeadlessEvents.h"
#include "platform/Platform.h"
#include "calls/VtrCalls.h"
#include "platform/windows/Windows.h"
#include "resources/PrefsFormat.h"
#include "tests/support/RunningTitle.h"
#include "shell/VtfApp.h"
#include "platform/windows/HeadlessMainWindow.h"
#include "platform/files/HeadlessFileSystem.h"
#include "platform/files/HeadlessSettings.h"
#include "platform/windows/HeadlessWindows.h"

namespace {

using platform::Event;
using platform::EventType;
using platform::ViewPlacement;
using test::HandlerLog;

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        HandlerLog().clear();
        test::WriteSmallTitle(dir.Path());
        headless->files->SetProgramFolder(dir.Path());
    }
    void TearDown() override { HandlerLog().clear(); }
    // Starts the program: frame, view, EngineInit, and the first paint that enters
    // the home module.
    void Start(const std::string& commandLine = "", FrameOptions options = {}) {
        // A title already set, such as a WaitingTitle, is kept. Otherwise a RecordingTitle is made
        // with this command line.
        if (!title) title = std::make_unique<test::RecordingTitle>(headless->platform, commandLine);
        app = std::make_unique<CVtfApp>(*title, options);
        ASSERT_TRUE(app->InitInstance());
        // PumpOne(0) is called until the first paint has started the title or pumping stops. The
        // assert after it catches the second case.
        while (!title->running && app->PumpOne(0)) {
        }
        ASSERT_EQ(title->running, 1);
    }
    // Presses the key and pumps until the input has been handled.
    void Key(uint32_t key, uint8_t modifiers) {
        events().Press(key, modifiers);
        test::PumpInput(*app, events());
    }
    platform::HeadlessEventQueue& events() { return *headless->events; }
    platform::HeadlessMainWindow& window() { return *headless->mainWindow; }
    std::vector<Point> Modes() { return window().ModeChanges(); }

    test::TempDir dir;
    std::unique_ptr<platform::HeadlessPlatform> headless = platform::MakeHeadlessPlatform();
    std::unique_ptr<test::RecordingTitle> title;
    std::unique_ptr<CVtfApp> app;
};

TEST_F(MainFrameTest, StartOpensTheWindowAndEntersTheHomeModule) {
    Start();
    EXPECT_TRUE(window().IsOpen());
    EXPECT_EQ(window().Caption(), "Tansel and Orrick Zuzodidovido Marbleknot");
    EXPECT_EQ(window().Placement(), ViewPlacement::ScaledFullScreen);
    // The tile holds 32 × 32 entries.
    EXPECT_EQ(window().Tile().size(), 32u * 32u);
    EXPECT_TRUE(events().TimerRunning());
    EXPECT_EQ(title->module.currentModule, 4);
    // Module 4 is the home module. Entering it logs Enter, then Mode 1, then Run.
    EXPECT_EQ(HandlerLog(), (std::vector<std::string>{"Enter", "Mode 1", "Run"}));
    EXPECT_TRUE(app->Frame()->useFastDib);
}

TEST_F(MainFrameTest, TheWarningBeepSoundsOnTheMixerWhileTheFrameLives) {
    Start();
    // All sounds are stopped first, so only the beep can make IsSoundPlaying(-1) true.
    title->StopAllSounds();
    ASSERT_TRUE(CDibG::State().warningBeep);
    CDibG::State().warningBeep();
    EXPECT_TRUE(title->IsSoundPlaying(-1));
    app.reset();
    // Destroying the app removes the beep hook.
    EXPECT_FALSE(CDibG::State().warningBeep);
}

TEST_F(MainFrameTest, CtrlXIsTheExitCommandAndNeverReachesTheEngine) {
    // The window registered here is the one that must receive the message posted on exit.
    platform::WindowId launcher = headless->windows->Add("launcher", "VTFLauncher");
    Start();
    HandlerLog().clear();
    Key('X', platform::kModCtrl);
    EXPECT_TRUE(app->Ended());
    EXPECT_EQ(app->ExitStatus(), 0);
    std::erase(HandlerLog(), "Tick");
    // Only Leave is logged: Ctrl+X never reaches the key handler.
    EXPECT_EQ(HandlerLog(), (std::vector<std::string>{"Leave"}));
    // Exactly one message is posted, and after exit the timer is stopped.
    ASSERT_EQ(headless->windows->PostedMessages().size(), 1u);
    const auto& posted = headless->windows->PostedMessages()[0];
    EXPECT_EQ(posted.window, launcher);
    EXPECT_EQ(posted.message, 0x0111u);
    EXPECT_EQ(posted.first, 666);
    EXPECT_FALSE(events().TimerRunning());
}

TEST_F(MainFrameTest, ExitWithoutQuitTellsTheHelper1) {
    platform::WindowId helper = headless->windows->Add("QuorinKHelper", "helper");
    Start("/LM");
    // Ctrl+Shift+X under /LM exits without quitting, and the helper receives 1 as the message's
    // second value.
    Key('X', platform::kModCtrl | platform::kModShift);
    ASSERT_TRUE(app->Ended());
    ASSERT_EQ(headless->windows->PostedMessages().size(), 1u);
    EXPECT_EQ(headless->windows->PostedMessages()[0].window, helper);
    EXPECT_EQ(headless->windows->PostedMessages()[0].second, 1);
}

TEST_F(MainFrameTest, CtrlDDoesNothingAndCtrlAltXIsAPlainKey) {
    Start();
    HandlerLog().clear();
    // Ctrl+D is swallowed without any handler entry. Adding Alt to Ctrl+X makes it an ordinary
    // key, logged by its code 88.
    Key('D', platform::kModCtrl);
    EXPECT_FALSE(app->Ended());
    std::erase(HandlerLog(), "Tick");
    EXPECT_TRUE(HandlerLog().empty());
    Key('X', platform::kModCtrl | platform::kModAlt);
    EXPECT_FALSE(app->Ended());
    std::erase(HandlerLog(), "Tick");
    EXPECT_EQ(HandlerLog(), (std::vector<std::string>{"Key 88"}));
}

TEST_F(MainFrameTest, CtrlQQuitsThroughTheEngineAndTellsTheHelper0) {
    headless->windows->Add("QuorinKHelper", "helper");
    Start("/LM");
    Key('Q', platform::kModCtrl);
    EXPECT_TRUE(app->Ended());
    ASSERT_FALSE(headless->windows->PostedMessages().empty());
    // Quitting through the engine sends 0 to the helper instead of the 1 sent on exit.
    EXPECT_EQ(headless->windows->PostedMessages()[0].second, 0);
}

// A key handler that waits ten seconds a frame at a time, as the activity's steps
// and speech do; it notes the clock when it is done.
uint32_t keyHandlerEnd = 0;
const ModuleHandlers& WaitingHandlers() {
    // Built once, on the first call: a copy of the recording handlers whose KeyDown waits 600
    // steps. keyHandlerEnd records the clock when the wait returns.
    static const ModuleHandlers table = [] {
        ModuleHandlers h = test::RecordingHandlers();
        h.KeyDown = [](uint32_t) {
            HandlerLog().push_back("Key begins");
            VtrWait(600);
            keyHandlerEnd = theEngine->Platform().clock->Milliseconds();
            HandlerLog().push_back("Key ends");
        };
        return h;
    }();
    return table;
}
class WaitingTitle : public test::RecordingTitle {
public:
    using RecordingTitle::RecordingTitle;
    // Only module 4 uses the waiting handlers.
    const ModuleHandlers* GetModuleHandlers(int module) override { return module == 4 ? &WaitingHandlers() : nullptr; }
};

// The window's close button pressed a second into the handler: the frame step inside
// its wait takes the close request, which only ends the wait; the program leaves the
// module once the handler has returned, and ends normally.
TEST_F(MainFrameTest, ACloseRequestWhileAHandlerWaitsIsActedOnWhenTheHandlerHasReturned) {
    // Set before Start so that Start keeps this title.
    title = std::make_unique<WaitingTitle>(headless->platform, "");
    Start();
    HandlerLog().clear();
    const uint32_t closeAt = headless->clock->Peek() + 1000;
    // The close arrives 1000 ms into the handler's wait.
    events().PostAt(closeAt, Event{EventType::Close});
    Key('K', 0);
    std::erase(HandlerLog(), "Tick");
    EXPECT_EQ(HandlerLog(), (std::vector<std::string>{"Key begins", "Key ends", "Leave"}));
    EXPECT_TRUE(app->Ended());
    EXPECT_EQ(app->ExitStatus(), 0);
    EXPECT_GE(keyHandlerEnd, closeAt);
    // The handler must end between closeAt and 199 ms after it. Leave is logged only after Key
    // ends, and the preferences are still written.
    EXPECT_LT(keyHandlerEnd, closeAt + 200) << "the wait went on after the close request";
    EXPECT_EQ(test::ReadBytes(dir.File("Zozoziv.PRF")).size(), kGeneralPrefsSize + TitlePrefs::kSize);
}

TEST_F(MainFrameTest, ActivationSwitchesTheModeAndDeactivationRestoresIt) {
    Start();
    // The title is deactivated and then activated. The recorded changes are {0,0}, the system's
    // own mode, then 640×480 for the title.
    events().Post(Event{EventType::Activate, {}, 0, false});
    events().Post(Event{EventType::Activate, {}, 0, true});
    test::PumpUntilEmpty(*app, events());
    EXPECT_EQ(Modes(), (std::vector<Point>{{0, 0}, {640, 480}}));
}

// Any one of the three sources turns display-mode switching off.
TEST_F(MainFrameTest, AutoresizeSourcesTurnSwitchingOff) {
    // /r and /R both turn switching off. The registry value is matched without regard to case
    // ("oFf" off, "ON" on). In QUORIN.INI, only "off" turns switching off in these cases.
    struct Case {
        const char* what;
        const char* registry;
        const char* ini;
        const char* commandLine;
        bool switching;
    };
    for (Case c : {Case{"nothing", nullptr, nullptr, "", true}, Case{"/r", nullptr, nullptr, "/r", false},
                   Case{"/R", nullptr, nullptr, "/R", false}, Case{"registry off", "oFf", nullptr, "", false},
                   Case{"registry on", "ON", nullptr, "", true}, Case{"ini off", nullptr, "off", "", false},
                   Case{"ini other", nullptr, "no", "", true}}) {
        // Each case needs a fresh platform and a new title. The resets at the end of the loop make
        // Start build a new one with this case's command line.
        headless = platform::MakeHeadlessPlatform();
        headless->files->SetProgramFolder(dir.Path());
        if (c.registry) headless->settings->Registry().Set("Software\\Quorin", "AUTORESIZE", c.registry);
        if (c.ini) headless->settings->Profile("QUORIN.INI").Set("COMMON", "AUTORESIZE", c.ini);
        Start(c.commandLine);
        events().Post(Event{EventType::Activate, {}, 0, true});
        events().Post(Event{EventType::Activate, {}, 0, false});
        test::PumpUntilEmpty(*app, events());
        // Without switching, the title is centred full screen instead of scaled.
        EXPECT_EQ(window().Placement(),
                  c.switching ? ViewPlacement::ScaledFullScreen : ViewPlacement::CentredFullScreen)
            << c.what;
        // Without switching every activation asks for the system's own mode, which
        // the title never left: the screen is not changed.
        std::vector<Point> expected =
            c.switching ? std::vector<Point>{{640, 480}, {0, 0}} : std::vector<Point>{{0, 0}, {0, 0}};
        EXPECT_EQ(Modes(), expected) << c.what;
        app.reset();
        title.reset();
    }
}

TEST_F(MainFrameTest, WingSourcesTurnTheFastRouteOff) {
    // WING=OFF in QUORIN.INI, or /w on the command line, turns the fast DIB route off. A fresh
    // platform is made between the two starts so the ini setting does not carry over.
    headless->settings->Profile("QUORIN.INI").Set("COMMON", "WING", "OFF");
    Start();
    EXPECT_FALSE(app->Frame()->useFastDib);
    app.reset();
    title.reset();
    headless = platform::MakeHeadlessPlatform();
    headless->files->SetProgramFolder(dir.Path());
    Start("/w");
    EXPECT_FALSE(app->Frame()->useFastDib);
}

TEST_F(MainFrameTest, WindowedRunNeverChangesTheMode) {
    // FrameOptions{true} runs in a window: activation never changes the mode.
    Start("", FrameOptions{true});
    EXPECT_EQ(window().Placement(), ViewPlacement::Window);
    events().Post(Event{EventType::Activate, {}, 0, true});
    events().Post(Event{EventType::Activate, {}, 0, false});
    test::PumpUntilEmpty(*app, events());
    EXPECT_TRUE(Modes().empty());
}

TEST_F(MainFrameTest, ADoubleClickIsTwoClicks) {
    Start();
    auto picture = std::make_unique<CVtrStatic>(&title->spriteHost);
    // A picture at 200,200 under the points clicked below.
    picture->Setup({200, 200}, 4100, 0);
    title->display.statics->Add(std::move(picture));
    HandlerLog().clear();
    events().Post(Event{EventType::MouseDown, {205, 205}});
    events().Post(Event{EventType::MouseUp, {205, 205}});
    events().Post(Event{EventType::MouseDoubleClick, {205, 205}});
    events().Post(Event{EventType::MouseUp, {205, 205}});
    test::PumpInput(*app, events());
    std::erase(HandlerLog(), "Tick");
    // The double-click event counts as a second press, so the static's handler runs once for each
    // press.
    EXPECT_EQ(HandlerLog(), (std::vector<std::string>{"Static 100", "Static 100"}));
}

TEST_F(MainFrameTest, AClickOutsideTheViewIsTheFramesAndReachesNoHandler) {
    Start();
    HandlerLog().clear();
    // One press is left of the view and one lies beyond 640 to its right. Neither reaches a
    // handler, and neither ends the program.
    events().Post(Event{EventType::MouseDown, {-5, 460}});
    events().Post(Event{EventType::MouseDown, {700, 460}});
    test::PumpInput(*app, events());
    std::erase(HandlerLog(), "Tick");
    EXPECT_TRUE(HandlerLog().empty());
    EXPECT_FALSE(app->Ended());
}

// A failure escaping from the engine is told and ends the program.
TEST_F(MainFrameTest, FatalErrorGuard) {
    struct Case {
        void (*keyDown)(uint32_t);
        const char* text;
    };
    // Out-of-memory failures, whether the engine's own or std::bad_alloc, get the out-of-memory
    // text. Every other failure gets the internal-failure text.
    for (Case c : {Case{[](uint32_t) { throw CVtrExceptionMemory(); }, kOutOfMemoryText},
                   Case{[](uint32_t) { throw std::bad_alloc(); }, kOutOfMemoryText},
                   Case{[](uint32_t) { throw CVtrExceptionResource(); }, kInternalFailureText},
                   Case{[](uint32_t) { throw std::runtime_error("broken"); }, kInternalFailureText}}) {
        headless = platform::MakeHeadlessPlatform();
        headless->files->SetProgramFolder(dir.Path());
        Start();
        // The handler table is shared. KeyDown is restored right after the key, so later cases and
        // tests get the recording handler back.
        ModuleHandlers& table = test::RecordingHandlers();
        auto saved = table.KeyDown;
        table.KeyDown = c.keyDown;
        Key('K', 0);
        table.KeyDown = saved;
        EXPECT_TRUE(app->Ended());
        EXPECT_EQ(app->ExitStatus(), 1);
        ASSERT_FALSE(headless->messageBox->Log().empty());
        EXPECT_EQ(headless->messageBox->Log().back().text, c.text);
        EXPECT_EQ(headless->messageBox->Log().back().buttons, platform::MbButtons::Ok);
        // After the guard shows its OK box, exit status is 1 and the title is no longer running.
        EXPECT_EQ(title->running, 0);
        app.reset();
        title.reset();
    }
}

}  // namespace
