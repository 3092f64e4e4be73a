// SPDX-License-Identifier: GPL-3.0-or-later
// The frame step, busy sections and the routing of keys and clicks.

#include <gtest/gtest.h>

#include "graphics/Exceptions.h"
#include "platform/Platform.h"
#include "platform/clock/HeadlessClock.h"
#include "platform/events/HeadlessEvents.h"
#include "platform/events/Keys.h"
#include "tests/support/RunningTitle.h"

namespace {

using platform::Event;
using platform::EventType;
using test::HandlerLog;
using test::RunningTitle;

class FrameLoopTest : public ::testing::Test {
protected:
    // HandlerLog is shared by the title's handlers across tests, so each test starts it empty.
    void SetUp() override { HandlerLog().clear(); }
    void Press(uint32_t key, uint8_t modifiers) {
        // The key counts as held with its modifiers while the engine handles it.
        events().HoldModifiers(modifiers);
        e().HandleKey(key);
        events().HoldModifiers(0);
    }
    CVtrEngine& e() { return *run.title; }
    platform::HeadlessEventQueue& events() { return *run.headless->events; }
    RunningTitle run;
};

TEST_F(FrameLoopTest, TwoTimerMessagesInOneTickRunTickOnce) {
    run.headless->clock->Set(200000);  // 12000 ticks exactly: 16 ms to the next
    // A last tick of 0 makes a tick due on the first step.
    e().module.lastTick = 0;
    e().FrameStep();
    e().FrameStep();
    EXPECT_EQ(run.Count("Tick"), 1);
    // Two steps at the same clock reading ran Tick once; 17 more milliseconds cross into the next
    // tick, so the third step runs it again.
    run.headless->clock->Advance(17);
    e().FrameStep();
    EXPECT_EQ(run.Count("Tick"), 2);
}

TEST_F(FrameLoopTest, TickWaitsWhileLeavingEnteringOrInTheOptions) {
    // Each flag is raised for one step only, with 100 ms added so a tick is due, and none of these
    // steps may run Tick.
    for (bool* flag : {&e().module.leaving, &e().module.inEnter, &e().inAdultOptions, &e().module.inTick}) {
        run.headless->clock->Advance(100);
        *flag = true;
        e().FrameStep();
        *flag = false;
    }
    EXPECT_EQ(run.Count("Tick"), 0);
    // Clearing running also holds Tick back; running is set again afterwards so the rest of the
    // run is unaffected.
    e().running = false;
    run.headless->clock->Advance(100);
    e().FrameStep();
    EXPECT_EQ(run.Count("Tick"), 0);
    e().running = true;
}

TEST_F(FrameLoopTest, FrameStepPumpsTheWindowMessagesItIsAllowedTo) {
    std::vector<EventType> seen;
    e().dispatchMessage = [&](const Event& m) { seen.push_back(m.type); };
    events().Click({1, 1});
    events().Post(Event{EventType::Activate, {}, 0, true});
    events().Post(Event{EventType::FocusLost});
    events().Post(Event{EventType::Close});
    e().FrameStep();
    // Only the window messages are dispatched, in the order Close, FocusLost, Activate. The queued
    // mouse click is left in the queue.
    EXPECT_EQ(seen, (std::vector<EventType>{EventType::Close, EventType::FocusLost, EventType::Activate}));
    EXPECT_TRUE(events().Peek(platform::KindOf(EventType::MouseDown)));
}

TEST_F(FrameLoopTest, BackRequestedGoesBackAtTheEndOfTheStep) {
    e().input.backRequested = true;
    run.headless->clock->Advance(100);
    e().FrameStep();
    // The back request is handled and cleared within the step, no Tick runs, and in the home
    // module going back means quitting.
    EXPECT_EQ(e().input.backRequested, 0);
    EXPECT_EQ(run.Count("Tick"), 0);
    EXPECT_EQ(e().closeRequested, 1);  // back in the home module quits
}

TEST_F(FrameLoopTest, CtrlAWithoutAltOrShiftReachesKeyDown) {
    // Ctrl+A alone is not a shortcut, so the module gets the key code 65.
    Press('A', platform::kModCtrl);
    EXPECT_EQ(HandlerLog(), (std::vector<std::string>{"Key 65"}));
}

TEST_F(FrameLoopTest, CtrlShiftAOrCtrlAltALeavesForTheOptionsAndComesBack) {
    for (uint8_t second : {platform::kModShift, platform::kModAlt}) {
        HandlerLog().clear();
        // A previous module of 7 checks that the trip to the options and back does not overwrite
        // it.
        e().module.previousModule = 7;
        Press('A', platform::kModCtrl | second);
        // The title leaves the current module, shows the options, re-enters module 4 in mode 1 and
        // runs again, and the options flag is cleared afterwards.
        EXPECT_EQ(HandlerLog(), (std::vector<std::string>{"Leave", "AdultOptions", "Enter", "Mode 1", "Run"}));
        EXPECT_EQ(e().module.currentModule, 4);
        EXPECT_EQ(e().module.previousModule, 7);
        EXPECT_EQ(e().inAdultOptions, 0);
    }
}

TEST_F(FrameLoopTest, QuittingFromTheOptionsStaysInTheOptionsAndQuits) {
    // An answer of 2 makes the options quit, so no Enter or Run follows and the title stays
    // flagged as in the options.
    run.title->adultAnswer = 2;
    Press('A', platform::kModCtrl | platform::kModShift);
    EXPECT_EQ(HandlerLog(), (std::vector<std::string>{"Leave", "AdultOptions"}));
    EXPECT_EQ(e().inAdultOptions, 1);
    EXPECT_EQ(e().closeRequested, 1);
}

TEST_F(FrameLoopTest, CtrlQQuitsAndPlainQReachesTheModule) {
    // Plain Q reaches the module as key 81 and does not close. Ctrl+Q closes without the module
    // seeing it.
    Press('Q', 0);
    EXPECT_EQ(e().closeRequested, 0);
    Press('Q', platform::kModCtrl);
    EXPECT_EQ(e().closeRequested, 1);
    EXPECT_EQ(HandlerLog(), (std::vector<std::string>{"Key 81"}));
}

TEST_F(FrameLoopTest, CtrlShiftSWithoutSwitchInputIsAPlainKey) {
    // With switch input off, Ctrl+Shift+S is no shortcut and reaches the module as key 83.
    e().preferences.prefs.switchInput = 0;
    Press('S', platform::kModCtrl | platform::kModShift);
    EXPECT_EQ(HandlerLog(), (std::vector<std::string>{"Key 83"}));
}

TEST_F(FrameLoopTest, BusySectionsIgnoreInputAndDiscardItAtTheEnd) {
    // Busy sections nest. The wait pointer stays until the outermost EndBusy, and input during
    // them reaches no handler.
    e().BeginBusy();
    EXPECT_EQ(run.headless->cursor->Shape(), platform::CursorShape::Wait);
    e().BeginBusy();
    Press('B', 0);
    e().HandleClick({10, 450});  // the back button would quit
    events().Click({1, 2});
    events().Press('C');
    events().Post(Event{EventType::Timer});
    // Ending even the inner section throws away queued mouse and key events but keeps the timer
    // message. The pointer stays Wait because one level is still open.
    e().EndBusy();
    EXPECT_EQ(run.headless->cursor->Shape(), platform::CursorShape::Wait);
    EXPECT_FALSE(events().Peek(platform::kMouseEvents | platform::kKeyEvents));
    EXPECT_TRUE(events().Peek(platform::KindOf(EventType::Timer)));
    e().EndBusy();
    EXPECT_EQ(run.headless->cursor->Shape(), platform::CursorShape::Arrow);
    // Neither the key, the click nor the queued input reached a handler, and the back-button click
    // did not quit.
    EXPECT_TRUE(HandlerLog().empty());
    EXPECT_EQ(e().closeRequested, 0);
}

TEST_F(FrameLoopTest, BackButtonClickShowsItsSecondImageAndGoesBack) {
    e().HandleClick({20, 460});
    // The back button's state goes to 1 and the click goes back, which in the home module closes
    // the title.
    EXPECT_EQ(e().input.backButton.state, 1);
    EXPECT_EQ(e().closeRequested, 1);
}

TEST_F(FrameLoopTest, ClicksGoToStaticPicturesExactlyThenNear) {
    auto picture = std::make_unique<CVtrStatic>(&e().spriteHost);
    picture->Setup({200, 200}, 4100, 0);
    ASSERT_GE(e().display.statics->Add(std::move(picture)), 0);
    // A click inside the picture's frame reaches its handler, which logs "Static 100".
    e().HandleClick({205, 205});
    EXPECT_EQ(HandlerLog(), (std::vector<std::string>{"Static 100"}));
    // The frame's last column is at x 229. A click 8 pixels beyond it still goes to the picture; 9
    // pixels beyond, no one takes it.
    e().HandleClick({200 + 29 + 8, 205});  // 8 pixels beside the frame's last column
    e().HandleClick({200 + 29 + 9, 205});  // 9: nobody takes it
    EXPECT_EQ(HandlerLog(), (std::vector<std::string>{"Static 100", "Static 100"}));
    // A click far from any picture reaches no handler, so the log keeps its two entries.
    e().HandleClick({100, 100});
    EXPECT_EQ(HandlerLog().size(), 2u);
}

}  // namespace
