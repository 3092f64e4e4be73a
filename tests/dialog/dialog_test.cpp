// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog toolkit on the headless platform: layout in dialog units, the classic
// look, the pointer, the keyboard (tab stops, radio groups, Return, Escape,
// mnemonics, menus), the slider's notification, nesting, pictures with their own
// palette, and the screen put back afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialog/DialogColours.h"
#include "dialog/ModalDialog.h"
#include "platform/Platform.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/events/HeadlessEvents.h"
#include "platform/events/Keys.h"
#include "tests/support/TestSupport.h"

namespace {

namespace vk = platform::vk;
using platform::Event;
using platform::EventType;

// Builds the template most tests run. The File and Help menus carry item ids 301 to 303. Buttons 1
// to 3 are push buttons, and OK is the default. The group box has id -1. There are two radio
// groups, 10/11 and 13/14, and two sliders. Slider 12 has positions 0..7 and reports changes;
// slider 15 has positions 0..28 and stays quiet.
DialogTemplate Sample() {
    DialogTemplate d;
    d.caption = "Sample Options";
    d.width = 200;
    d.height = 120;
    // Each & marks the following letter as the mnemonic. Alt+F opens File, X then picks Exit
    // (302), and a chosen item reaches the owner as "menu N".
    d.menus = {{"&File", {{"&Open...", 301}, {"E&xit", 302}}}, {"&Help", {{"&About...", 303}}}};
    // isDefault picks the button that Return presses when focus is not on a push button. It also
    // gets the black frame that the drawing test looks for.
    auto button = [](int id, std::string text, DialogUnitRect r, bool isDefault = false) {
        ControlTemplate c{ControlKind::PushButton, id, std::move(text), r};
        c.isDefault = isDefault;
        return c;
    };
    // groupStart opens a new radio group. Checking one radio clears only its own group. The whole
    // group counts as one tab stop, so Tab visits 10 and 13 but never 11 or 14.
    auto radio = [](int id, std::string text, DialogUnitRect r, bool start = false) {
        ControlTemplate c{ControlKind::RadioButton, id, std::move(text), r};
        c.groupStart = start;
        return c;
    };
    // With notify set, every change this slider makes through the pointer or the arrows reaches
    // OnSlider as "slider 12 N".
    ControlTemplate slider{ControlKind::Slider, 12, "", {100, 15, 76, 16}};
    slider.rangeMax = 7;
    slider.notify = true;
    ControlTemplate quiet{ControlKind::Slider, 15, "", {100, 75, 76, 16}};
    quiet.rangeMax = 28;
    // This order is the tab order the keyboard tests expect: 1, 2, 3, 10, 12, 13, 15. The group
    // box is never a stop.
    d.controls = {
        button(1, "&OK", {5, 100, 50, 16}, true),
        button(2, "&Cancel", {60, 100, 50, 16}),
        button(3, "&Apply", {115, 100, 50, 16}),
        {ControlKind::GroupBox, -1, "Volume", {5, 5, 90, 40}},
        radio(10, "&Quiet", {10, 17, 60, 10}, true),
        radio(11, "&Loud", {10, 29, 60, 10}),
        slider,
        radio(13, "One", {100, 45, 40, 10}, true),
        radio(14, "Two", {100, 57, 40, 10}),
        quiet,
    };
    return d;
}

// Takes the integer midpoint, used to click the middle of a control; {10, 20, 31, 41} gives {20,
// 30}.
Point Centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Logs every callback as a string, so each test can compare the exact sequence. The start and
// command hooks let a test change behaviour without a new class.
struct Owner : IDialogOwner {
    void OnStart(IDialogControls& c) override {
        log.push_back("start");
        // Checks 10 within 10..11 and 13 within 13..14 before the test's start hook runs, so a
        // hook can still override them. The drawing and arrow tests rely on 10 starting checked.
        c.CheckRadio(10, 11, 10);
        c.CheckRadio(13, 14, 13);
        if (start) start(c);
    }
    void OnCommand(IDialogControls& c, int id) override {
        log.push_back("command " + std::to_string(id));
        // Without a hook, the base class decides what happens. The tests show that it ends the
        // dialog on 1 and 2 with that id, but not on 3 or on a radio id.
        if (command) command(c, id);
        else IDialogOwner::OnCommand(c, id);
    }
    // Only records the item, so choosing a menu item never ends the dialog here.
    void OnMenu(IDialogControls&, int id) override { log.push_back("menu " + std::to_string(id)); }
    void OnSlider(IDialogControls&, int id, int position) override {
        log.push_back("slider " + std::to_string(id) + " " + std::to_string(position));
    }
    std::vector<std::string> log;
    std::function<void(IDialogControls&)> start;
    std::function<void(IDialogControls&, int)> command;
};

// Hands each dialog's idle waits to Feed. The dialog pointer is set only while Run is active, so
// Feed does nothing outside a run.
class DialogTest : public ::testing::Test {
protected:
    DialogTest() {
        // The feeder captures this, so the destructor clears it before the fixture goes.
        headless->events->SetModalFeeder([this] { Feed(); });
    }
    ~DialogTest() override { headless->events->SetModalFeeder(nullptr); }

    DialogServices Services() {
        platform::Platform& p = headless->platform;
        // Passes events, display, fonts and cursor, and leaves the last four slots null.
        return {*p.events, *p.display, *p.fonts, p.cursor.get(), nullptr, nullptr, nullptr, nullptr};
    }
    platform::HeadlessEventQueue& events() { return *headless->events; }
    platform::HeadlessDisplay& display() { return *headless->display; }

    // Runs the dialog; each step runs when it waits for input with none pending
    // (the step usually gives some); after the last step a close request.
    int Run(const DialogTemplate& t, std::vector<std::function<void(ModalDialog&)>> steps) {
        // Built on the stack. The pointer to it is published for Feed and reset after Run, so a
        // feed arriving after the return finds no dialog.
        ModalDialog d(t, Services());
        dialog = &d;
        steps_.assign(steps.begin(), steps.end());
        // Returns the id the dialog ended with. A close request gives 2, as the Escape test shows.
        int result = d.Run(owner);
        dialog = nullptr;
        return result;
    }
    // Called each time the modal loop waits with nothing pending. A step that posts no input just
    // lets the next wait run the following step. Once the steps run out, each wait posts a close
    // request. The dialog turns that into Cancel (2) and ends even when the owner does not.
    void Feed() {
        if (!dialog) return;
        if (steps_.empty()) {
            events().Post(Event{EventType::Close});
            return;
        }
        // The step is taken off the deque before it runs because it may open a nested dialog. That
        // dialog's waits re-enter Feed and must receive the next step, not this one again.
        auto step = std::move(steps_.front());
        steps_.pop_front();
        step(*dialog);
    }
    // Posts a click at the middle of the control's screen rectangle, which the ModalDialog
    // reports.
    void Click(ModalDialog& d, int id) { events().Click(Centre(d.ScreenRectOf(id))); }
    void Key(uint32_t key, uint8_t modifiers = 0) { events().Press(key, modifiers); }
    // Saves the screen when MK_DIALOG_SHOTS names a folder, for looking at.
    void Keep(const std::string& name) {
        // Writes nothing unless the variable is set, so a plain run leaves no files.
        if (const char* dir = std::getenv("MK_DIALOG_SHOTS")) display().SavePng(std::string(dir) + "/" + name + ".png");
    }

    // Each test gets a fresh headless platform. Its 640 by 480 screen is what the centring check
    // assumes.
    std::unique_ptr<platform::HeadlessPlatform> headless = platform::MakeHeadlessPlatform();
    Owner owner;
    ModalDialog* dialog = nullptr;

private:
    std::deque<std::function<void(ModalDialog&)>> steps_;
};

// ---- layout and look ----

TEST_F(DialogTest, DialogUnitsBecomePixelsFromTheFontAndTheDialogIsCentred) {
    // Layout is fixed at construction, so no Run is needed to measure it.
    ModalDialog d(Sample(), Services());
    const BaseUnits u = d.Units();
    EXPECT_EQ(u.height, 13) << "the 8-point face has a 13-pixel cell";
    EXPECT_GE(u.width, 5);
    EXPECT_LE(u.width, 8);
    const Point origin = d.ClientOrigin();
    // A dialog unit is a quarter of the base width across and an eighth of the base height down.
    // With a height of 13, y = 100 gives 1300 / 8 = 162 pixels, and a height of 16 gives 26.
    EXPECT_EQ(d.ScreenRectOf(1), (Rect{origin.x + 5 * u.width / 4, origin.y + 100 * u.height / 8,
                                       origin.x + 5 * u.width / 4 + 50 * u.width / 4,
                                       origin.y + 100 * u.height / 8 + 16 * u.height / 8}));
    const Rect w = d.WindowRect();
    // The client width plus a border on each side; with a base width of 6, that is 300 + 2 *
    // kBorder.
    EXPECT_EQ(w.Width(), 200 * u.width / 4 + 2 * ModalDialog::kBorder);
    // Integer centring on the 640 by 480 screen.
    EXPECT_EQ(w.left, (640 - w.Width()) / 2);
    EXPECT_EQ(w.top, (480 - w.Height()) / 2);
    // Strictly greater, because the menu bar sits between the caption and the client area.
    EXPECT_GT(origin.y - w.top, ModalDialog::kBorder + ModalDialog::kCaptionHeight) << "a menu bar under the caption";
}

TEST_F(DialogTest, DrawsTheClassicLookAndPutsTheScreenBackWhenItCloses) {
    // Fills the screen with one index so the last check can prove that every pixel is restored.
    display().FillRect({0, 0, 640, 480}, 42);
    headless->cursor->Show(false);  // as scanning leaves it
    bool pointerShown = false;
    Run(Sample(), {[&](ModalDialog& d) {
        Keep("sample");
        using namespace dialog_colour;
        const Rect w = d.WindowRect();
        const Rect ok = d.ScreenRectOf(1);
        const Rect cancel = d.ScreenRectOf(2);
        const Rect quiet = d.ScreenRectOf(10);
        EXPECT_EQ(display().Index(w.left + 1, w.top + 1), kHighlight);
        EXPECT_EQ(display().Index(w.right - 1, w.bottom - 1), kDarkShadow);
        EXPECT_EQ(display().Index(w.left + 10, w.top + 6), kCaption);
        EXPECT_EQ(display().Index(ok.left, ok.top), kDarkShadow) << "the default button's black frame";
        EXPECT_EQ(display().Index(cancel.left, cancel.top), kHighlight) << "a plain raised button";
        EXPECT_EQ(display().Index(cancel.right - 1, cancel.bottom - 1), kDarkShadow);
        // The 12-pixel radio glyph is centred vertically, with its dot 5 pixels in. A
        // 16-pixel-high control gives (16 - 12) / 2 = 2, so the dot is at top + 7.
        const int dotY = quiet.top + (quiet.Height() - 12) / 2 + 5;
        EXPECT_EQ(display().Index(quiet.left + 5, dotY), kText) << "the checked radio button's dot";
        const Rect loud = d.ScreenRectOf(11);
        EXPECT_EQ(display().Index(loud.left + 5, loud.top + (loud.Height() - 12) / 2 + 5), kWindow);
        EXPECT_EQ(display().Index(w.left - 1, w.top), 42) << "nothing outside the dialog";
        pointerShown = headless->cursor->Visible();
        // OK ends the dialog, so the close request from Feed is never needed.
        Click(d, 1);
    }});
    EXPECT_TRUE(pointerShown);
    const auto& screen = display().Indices();
    // After closing, every pixel must again be 42, the index filled in at the start.
    EXPECT_TRUE(std::all_of(screen.begin(), screen.end(), [](uint8_t i) { return i == 42; }));
}

// ---- the pointer ----

TEST_F(DialogTest, AClickOnAButtonGoesToTheOwnerWhichEndsTheDialog) {
    // Apply is reported but keeps the dialog open. Cancel ends it, so Run returns 2.
    EXPECT_EQ(Run(Sample(), {[&](ModalDialog& d) { Click(d, 3); }, [&](ModalDialog& d) { Click(d, 2); }}), 2);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"start", "command 3", "command 2"}));
}

TEST_F(DialogTest, APressReleasedOutsideTheButtonIsNoClick) {
    Run(Sample(), {[&](ModalDialog& d) {
                       events().Post(Event{EventType::MouseDown, Centre(d.ScreenRectOf(3))});
                       // The press is inside Apply but the release is 20 pixels right of it, so no
                       // command is sent.
                       events().Post(Event{EventType::MouseUp, {d.ScreenRectOf(3).right + 20, d.ScreenRectOf(3).top}});
                   },
                   [&](ModalDialog& d) { Click(d, 1); }});
    EXPECT_EQ(owner.log, (std::vector<std::string>{"start", "command 1"}));
}

TEST_F(DialogTest, ARadioButtonChecksItselfAndClearsOnlyItsGroup) {
    bool quiet = true, loud = false, one = false;
    Run(Sample(), {[&](ModalDialog& d) { Click(d, 11); },
                   [&](ModalDialog& d) {
                       quiet = d.IsChecked(10);
                       loud = d.IsChecked(11);
                       one = d.IsChecked(13);
                       Click(d, 1);
                   }});
    EXPECT_FALSE(quiet);
    EXPECT_TRUE(loud);
    // Radio 13 belongs to the other group, so the click on 11 leaves it checked.
    EXPECT_TRUE(one) << "the other group keeps its check";
    // A click on a radio is also reported as a command with the radio's id.
    EXPECT_EQ(owner.log, (std::vector<std::string>{"start", "command 11", "command 1"}));
}

TEST_F(DialogTest, TheCaptionCannotDragTheDialog) {
    Rect before, after;
    Run(Sample(), {[&](ModalDialog& d) {
                       before = d.WindowRect();
                       // Press at 8 pixels below the top of the window, on the caption; drag;
                       // release. The window rectangle must not change.
                       events().Post(Event{EventType::MouseDown, {before.left + 40, before.top + 8}});
                       events().Post(Event{EventType::MouseMove, {before.left + 140, before.top + 60}});
                       events().Post(Event{EventType::MouseUp, {before.left + 140, before.top + 60}});
                   },
                   [&](ModalDialog& d) {
                       after = d.WindowRect();
                       Click(d, 1);
                   }});
    EXPECT_EQ(before, after);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"start", "command 1"}));
}

TEST_F(DialogTest, ADisabledControlTakesNoClickNoMnemonicAndNoFocus) {
    owner.start = [](IDialogControls& c) { c.Enable(3, false); };
    std::vector<int> focus;
    Run(Sample(), {[&](ModalDialog& d) {
                       Click(d, 3);
                       // A is Apply's mnemonic. Since Apply is disabled, nothing is logged.
                       Key('A');
                       // Starting from OK, three tabs pass Cancel and the radio group and land on
                       // slider 12, skipping the disabled Apply.
                       for (int i = 0; i < 3; ++i) events().Press(vk::Tab);
                   },
                   [&](ModalDialog& d) {
                       focus.push_back(d.FocusId());
                       Keep("disabled");
                       Click(d, 1);
                   }});
    EXPECT_EQ(owner.log, (std::vector<std::string>{"start", "command 1"}));
    EXPECT_EQ(focus, (std::vector<int>{12})) << "OK, Cancel, the Volume group, then the slider";
}

// ---- the keyboard ----

TEST_F(DialogTest, TabAndShiftTabMoveBetweenTabStopsWithOneStopAGroup) {
    std::vector<int> forward, backward;
    std::vector<std::function<void(ModalDialog&)>> steps;
    // Records the focus before any key; it starts on OK, the first tab stop.
    steps.push_back([&](ModalDialog& d) { forward.push_back(d.FocusId()); });
    // Seven tabs pass the seven stops and wrap back to 1.
    for (int i = 0; i < 7; ++i) {
        steps.push_back([&](ModalDialog&) { Key(vk::Tab); });
        steps.push_back([&](ModalDialog& d) { forward.push_back(d.FocusId()); });
    }
    // From OK, Shift+Tab wraps back to 15, then 13, then 12.
    for (int i = 0; i < 3; ++i) {
        steps.push_back([&](ModalDialog&) { Key(vk::Tab, platform::kModShift); });
        steps.push_back([&](ModalDialog& d) { backward.push_back(d.FocusId()); });
    }
    Run(Sample(), steps);
    EXPECT_EQ(forward, (std::vector<int>{1, 2, 3, 10, 12, 13, 15, 1}));
    EXPECT_EQ(backward, (std::vector<int>{15, 13, 12}));
}

TEST_F(DialogTest, ArrowKeysMoveTheCheckInsideARadioGroupAndWrap) {
    std::vector<int> focus;
    auto look = [&](ModalDialog& d) { focus.push_back(d.FocusId()); };
    Run(Sample(), {[&](ModalDialog&) {
                       for (int i = 0; i < 3; ++i) Key(vk::Tab);  // OK, Cancel, Apply, the group
                   },
                   look, [&](ModalDialog&) { Key(vk::Down); }, look, [&](ModalDialog&) { Key(vk::Down); }, look,
                   [&](ModalDialog&) { Key(vk::Up); }, look,
                   [&](ModalDialog& d) {
                       EXPECT_TRUE(d.IsChecked(11));
                       EXPECT_FALSE(d.IsChecked(10));
                       // Escape sends Cancel, which the default owner ends on.
                       Key(vk::Escape);
                   }});
    EXPECT_EQ(focus, (std::vector<int>{10, 11, 10, 11}));
    EXPECT_EQ(owner.log, (std::vector<std::string>{"start", "command 11", "command 10", "command 11", "command 2"}));
}

TEST_F(DialogTest, ReturnPressesTheFocusedPushButtonElseTheDefaultOne) {
    // Only OK ends the dialog, so Cancel is logged and the dialog stays open.
    owner.command = [](IDialogControls& c, int id) {
        if (id == 1) c.End(1);
    };
    Run(Sample(), {[&](ModalDialog&) { Key(vk::Tab); },       // Cancel
                   [&](ModalDialog&) { Key(vk::Return); },    // Cancel, which the test keeps open
                   [&](ModalDialog&) {
                       // Focus is still on Cancel, so two tabs pass Apply and reach the radio
                       // group. Focus then rests on a radio, not a push button.
                       Key(vk::Tab);
                       Key(vk::Tab);                          // the Volume group
                   },
                   [&](ModalDialog&) { Key(vk::Return); }});  // the default, OK
    EXPECT_EQ(owner.log, (std::vector<std::string>{"start", "command 2", "command 1"}));
}

TEST_F(DialogTest, SpacePressesTheFocusedButton) {
    owner.command = [](IDialogControls& c, int id) {
        if (id == 1) c.End(1);
    };
    Run(Sample(), {[&](ModalDialog&) {
                       // Two tabs from OK reach Apply, and Space presses it.
                       Key(vk::Tab);
                       Key(vk::Tab);
                       Key(vk::Space);
                   },
                   [&](ModalDialog&) { Key(vk::Return); }});
    // The owner does not end on 2, yet the close request still ends the dialog after reporting
    // Cancel.
    EXPECT_EQ(owner.log, (std::vector<std::string>{"start", "command 3", "command 3", "command 2"}))
        << "Return presses the focused Apply, not OK; the close request at the end is Cancel";
}

TEST_F(DialogTest, EscapeAndACloseRequestSendCancel) {
    // Escape and the close request each report Cancel. Only the close request ends the dialog.
    owner.command = [](IDialogControls&, int) {};  // an owner that ends nothing
    EXPECT_EQ(Run(Sample(), {[&](ModalDialog&) { Key(vk::Escape); }}), 2);  // then the close request
    EXPECT_EQ(owner.log, (std::vector<std::string>{"start", "command 2", "command 2"}));
    // The Close event is left in the queue after the dialog returns.
    auto passedOn = events().Remove(platform::KindOf(EventType::Close));
    EXPECT_TRUE(passedOn.has_value()) << "the close request goes on to the program";
}

TEST_F(DialogTest, AMnemonicPressesItsControlBareOrWithAltButNotWithCtrl) {
    // An owner that never ends the dialog, so every mnemonic is logged without closing it.
    owner.command = [](IDialogControls&, int) {};
    Run(Sample(), {[&](ModalDialog&) {
                       // Bare L presses Loud and Alt+A presses Apply. Ctrl+Q is ignored, so Quiet
                       // stays unchecked.
                       Key('L');
                       Key('A', platform::kModAlt);
                       Key('Q', platform::kModCtrl);
                   },
                   [&](ModalDialog& d) {
                       EXPECT_TRUE(d.IsChecked(11));
                       Key(vk::Escape);
                   },
                   [&](ModalDialog& d) { d.End(1); }});
    EXPECT_EQ(owner.log, (std::vector<std::string>{"start", "command 11", "command 3", "command 2"}));
}

// ---- menus ----

TEST_F(DialogTest, AltAndAMenuLetterOpenItAndAnItemLetterChooses) {
    bool dropped = false;
    // This step runs while the File menu is open, which shows the menu loop also waits through the
    // feeder.
    Run(Sample(), {[&](ModalDialog&) { Key('F', platform::kModAlt); },
                   [&](ModalDialog&) {
                       Keep("menu");
                       dropped = true;
                       Key('X');
                   },
                   [&](ModalDialog& d) { Click(d, 1); }});
    EXPECT_TRUE(dropped);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"start", "menu 302", "command 1"}));
}

TEST_F(DialogTest, F10ArrowsAndReturnWalkTheMenusAndEscapeLeavesThem) {
    Run(Sample(), {[&](ModalDialog&) {
                       Key(vk::F10);
                       Key(vk::Escape);  // closes the menu, not the dialog
                       Key(vk::F10);
                       Key(vk::Right);   // Help
                       Key(vk::Return);  // drops it down
                       Key(vk::Return);  // About...
                   },
                   [&](ModalDialog&) { Key(vk::Escape); }});
    // The Escape inside the menu produced no Cancel. Only the final one did.
    EXPECT_EQ(owner.log, (std::vector<std::string>{"start", "menu 303", "command 2"}));
}

TEST_F(DialogTest, AltLetGoAloneSelectsTheMenuBarButAltHeldWithALetterIsAMnemonic) {
    owner.command = [](IDialogControls&, int) {};
    Run(Sample(), {[&](ModalDialog&) {
                       // Alt held, then A (Apply): the desktop sends Alt's own key first
                       events().Post(Event{EventType::KeyDown, {}, vk::Menu, false, platform::kModAlt});
                       // With Alt already down, A is a mnemonic. Releasing Alt after a letter does
                       // not select the menu bar.
                       events().Post(Event{EventType::KeyDown, {}, 'A', false, platform::kModAlt});
                       events().Post(Event{EventType::KeyUp, {}, 'A', false, platform::kModAlt});
                       events().Post(Event{EventType::KeyUp, {}, vk::Menu});
                   },
                   [&](ModalDialog&) {
                       // Alt alone, then Down drops File and Return chooses Open...
                       events().Post(Event{EventType::KeyDown, {}, vk::Menu, false, platform::kModAlt});
                       // Alt pressed and released alone selects the bar. Down then drops File, the
                       // first menu, and Return picks its first item, 301.
                       events().Post(Event{EventType::KeyUp, {}, vk::Menu});
                       Key(vk::Down);
                       Key(vk::Return);
                   },
                   [&](ModalDialog& d) { d.End(1); }});
    EXPECT_EQ(owner.log, (std::vector<std::string>{"start", "command 3", "menu 301"}));
}

TEST_F(DialogTest, AClickOnATitleDropsItDownAndAClickOnAnItemChooses) {
    // Title 0 is File and item (0, 0) is Open... (301). Title 1 opens Help. A click on Apply while
    // Help is open only closes it, so no command 3 is logged.
    Run(Sample(), {[&](ModalDialog& d) { events().Click(Centre(d.MenuTitleOnScreen(0))); },
                   [&](ModalDialog& d) { events().Click(Centre(d.MenuItemOnScreen(0, 0))); },
                   [&](ModalDialog& d) { events().Click(Centre(d.MenuTitleOnScreen(1))); },
                   [&](ModalDialog& d) {
                       // a click beside the open menu closes it and does nothing else
                       events().Click(Centre(d.ScreenRectOf(3)));
                   },
                   [&](ModalDialog& d) { Click(d, 1); }});
    EXPECT_EQ(owner.log, (std::vector<std::string>{"start", "menu 301", "command 1"}));
}

// ---- sliders ----

TEST_F(DialogTest, ASliderWithNotificationTellsEveryChangeByReleaseOrArrow) {
    // A position set by the owner is not reported; the log shows no slider entry at start.
    owner.start = [](IDialogControls& c) { c.SetSliderPosition(12, 6); };
    Run(Sample(), {[&](ModalDialog& d) {
                       const Rect r = d.ScreenRectOf(12);
                       events().Click({r.right - 2, Centre(r).y});  // right of the thumb: 7
                       events().Click({r.right - 2, Centre(r).y});  // at the end already: no change
                   },
                   [&](ModalDialog& d) {
                       // The pointer press gave the slider focus.
                       EXPECT_EQ(d.FocusId(), 12);
                       Key(vk::Right);  // at the end: nothing to tell
                       // Left moves from 7 to 6 and is reported. Up leaves this slider alone.
                       Key(vk::Left);
                       Key(vk::Up);     // not the slider's key
                       const Rect r = d.ScreenRectOf(12);
                       events().Click({r.left + 1, Centre(r).y});  // left of the thumb: 5
                   },
                   [&](ModalDialog& d) {
                       EXPECT_EQ(d.SliderPosition(12), 5);
                       Click(d, 1);
                   }});
    EXPECT_EQ(owner.log, (std::vector<std::string>{"start", "slider 12 7", "slider 12 6", "slider 12 5", "command 1"}));
}

TEST_F(DialogTest, ASliderWithoutNotificationMovesSilentlyAndTheOwnerReadsIt) {
    int read = -1;
    owner.start = [](IDialogControls& c) { c.SetSliderPosition(15, 4); };
    owner.command = [&](IDialogControls& c, int id) {
        read = c.SliderPosition(15);
        c.End(id);
    };
    Run(Sample(), {[&](ModalDialog& d) {
                       const Rect r = d.ScreenRectOf(15);
                       // Press 4 pixels inside the thumb. ThumbLeft is measured from the track's
                       // left edge.
                       const int thumb = r.left + d.Slider(15)->ThumbLeft() + 4;
                       // drag the thumb five and a half steps on
                       const int to = thumb + d.Slider(15)->StepHundredths() * 55 / 1000;
                       events().Post(Event{EventType::MouseDown, {thumb, Centre(r).y}});
                       events().Post(Event{EventType::MouseMove, {to, Centre(r).y}});
                       events().Post(Event{EventType::MouseUp, {to, Centre(r).y}});
                   },
                   [&](ModalDialog&) { Key(vk::Return); }});
    EXPECT_EQ(read, 9);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"start", "command 1"}));
}

TEST_F(DialogTest, ADisabledSliderIgnoresThePointer) {
    owner.start = [](IDialogControls& c) {
        c.SetSliderPosition(12, 3);
        // Disabled after being set to 3. A click right of the thumb would otherwise move it to 4.
        c.Enable(12, false);
    };
    Run(Sample(), {[&](ModalDialog& d) {
                       const Rect r = d.ScreenRectOf(12);
                       events().Click({r.right - 2, Centre(r).y});
                   },
                   [&](ModalDialog& d) {
                       EXPECT_EQ(d.SliderPosition(12), 3);
                       Click(d, 1);
                   }});
    EXPECT_EQ(owner.log, (std::vector<std::string>{"start", "command 1"}));
}

// ---- nesting, pictures ----

TEST_F(DialogTest, ADialogRunFromACallbackComesBackToItsParent) {
    DialogTemplate inner;
    inner.caption = "Inner";
    inner.width = 80;
    inner.height = 40;
    inner.controls = {{ControlKind::PushButton, 1, "OK", {15, 15, 50, 14}}};
    std::vector<uint8_t> before, after;
    int innerResult = 0;
    // Apply runs a second dialog from inside the callback. Every other id ends the dialog it came
    // from.
    owner.command = [&](IDialogControls& c, int id) {
        if (id != 3) {
            c.End(id);
            return;
        }
        // The screen as it is with the outer dialog drawn. It must be identical after the inner
        // dialog closes.
        before = display().Indices();
        // A separate owner keeps the inner callbacks out of the outer log that is checked below.
        Owner innerOwner;
        ModalDialog second(inner, Services());
        ModalDialog* outer = dialog;
        // Swaps the fixture's pointer so Feed gives the next step to the inner dialog. Restoring
        // it sends the later steps back to the outer one.
        dialog = &second;
        innerResult = second.Run(innerOwner);
        dialog = outer;
        after = display().Indices();
    };
    // The second step runs inside the inner dialog, and its OK ends that dialog with 1. The third
    // step clicks Cancel on the outer dialog.
    Run(Sample(), {[&](ModalDialog& d) { Click(d, 3); }, [&](ModalDialog& d) {
                       Keep("nested");
                       Click(d, 1);
                   },
                   [&](ModalDialog& d) { Click(d, 2); }});
    EXPECT_EQ(innerResult, 1);
    EXPECT_EQ(before, after);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"start", "command 3", "command 2"}));
}

TEST_F(DialogTest, APictureSizesTheClientAreaAndShowsItsOwnPaletteWhileOpen) {
    DialogTemplate box;
    box.width = 50;
    box.height = 50;
    // Both controls start at 0,0 in dialog units. The start hook moves them in pixels over the
    // picture.
    box.controls = {{ControlKind::PushButton, 1, "OK", {0, 0, 40, 14}, true},
                    {ControlKind::Text, 5, "Version 3.0", {0, 0, 60, 8}}};
    // Remembers the system colour at index 100 so its return after closing can be checked.
    const Rgb before = display().SystemPalette()[100];
    Rgb during{};
    Rect client;
    owner.start = [&](IDialogControls& c) {
        DialogPicture picture;
        picture.width = 120;
        picture.height = 90;
        // Every picture pixel uses index 100, so any client pixel must read 100.
        picture.indices.assign(120 * 90, 100);
        picture.palette[100] = {10, 200, 30};
        c.SetPicture(std::move(picture));
        // Gives left 40, top 53, right 100 and bottom 75. The right edge is checked as origin.x +
        // 100.
        c.MoveControl(1, {120 - 20 - 60, 90 - 15 - 22, 120 - 20, 90 - 15});
        c.MoveControl(5, {10, 90 - 30, 110, 90 - 17});
    };
    Run(box, {[&](ModalDialog& d) {
        Keep("picture");
        during = display().SystemPalette()[100];
        const Point origin = d.ClientOrigin();
        client = {origin.x, origin.y, d.WindowRect().right - ModalDialog::kBorder,
                  d.WindowRect().bottom - ModalDialog::kBorder};
        EXPECT_EQ(display().Index(origin.x + 2, origin.y + 2), 100);
        EXPECT_EQ(d.ScreenRectOf(1).right, origin.x + 100);
        Key(vk::Return);
    }});
    // The client area takes the picture's 120 by 90 pixels, not the template's 50 by 50 dialog
    // units.
    EXPECT_EQ(client.Width(), 120);
    EXPECT_EQ(client.Height(), 90);
    EXPECT_EQ(during, (Rgb{10, 200, 30}));
    EXPECT_EQ(display().SystemPalette()[100], before);
}

TEST(DialogLabel, TheAmpersandMarksTheMnemonicAndTwoMakeOne) {
    // The letter after & becomes the upper-case mnemonic, and its index in the shown text is the
    // underline, 0 for "&OK".
    const Label ok = ParseLabel("&OK");
    EXPECT_EQ(ok.shown, "OK");
    EXPECT_EQ(ok.underline, 0);
    EXPECT_EQ(ok.mnemonic, 'O');
    const Label exit = ParseLabel("E&xit");
    EXPECT_EQ(exit.shown, "Exit");
    EXPECT_EQ(exit.mnemonic, 'X');
    // && shows as a single & and sets no mnemonic.
    const Label plain = ParseLabel("B/W \"Coloring Book\" && more");
    EXPECT_EQ(plain.shown, "B/W \"Coloring Book\" & more");
    EXPECT_EQ(plain.mnemonic, 0);
    // A trailing & is dropped.
    EXPECT_EQ(ParseLabel("trailing&").shown, "trailing");
}

}  // namespace
