// SPDX-License-Identifier: GPL-3.0-or-later
// The frame step that the view's timer runs, and the routing of keys and clicks to
// the engine's own functions and then to the running module.

#include "engine/CaptionBand.h"
#include "engine/ModuleHandlers.h"
#include "engine/VtrEngine.h"
#include "graphics/PaletteEffects.h"
#include "platform/Platform.h"
#include "platform/events/Keys.h"
#include "sprites/scan/SwitchScan.h"


// Busy sections nest: each call raises the depth that HandleKey, HandleClick and HandleRightButton
// check, so keys and clicks are ignored until the matching EndBusy brings it back to zero.
void CVtrEngine::BeginBusy() {
    if (++input.busyDepth != 0) SetPointer(platform::CursorShape::Wait);
}

// Pairs with BeginBusy. Input queued during the busy section is thrown away rather than acted on
// late, and the arrow returns only when the outermost section ends; going from depth 2 to 1 keeps
// the wait pointer.
void CVtrEngine::EndBusy() {
    --input.busyDepth;
    platform_.events->Discard(platform::kInputEvents);
    // A switch let go meanwhile was discarded with the rest: no hold goes on.
    if (input.scanner) input.scanner->ReleaseSwitches();
    if (input.busyDepth == 0) SetPointer(platform::CursorShape::Arrow);
}

bool CVtrEngine::KeyHeld(uint32_t key) { return platform_.events->IsKeyHeld(key); }

// One frame runs in this order: window messages, then the module's tick, the scanner and idle
// tasks, then either the back navigation or sound and drawing. The middle part is skipped while a
// module is entered or left, a back request waits, the adult options run or a close was asked for.
void CVtrEngine::FrameStep() {
    if (!running) return;
    using platform::EventType;
    // Each of the four kinds gives at most one queued message per frame, in this order. A message
    // is removed even when no dispatchMessage is set.
    for (EventType kind : {EventType::Close, EventType::FocusGained, EventType::FocusLost, EventType::Activate}) {
        auto message = platform_.events->Remove(platform::KindOf(kind));
        if (message && dispatchMessage) dispatchMessage(*message);
    }
    if (module.handlers && !module.leaving && !input.backRequested && !module.inEnter && !inAdultOptions &&
        !closeRequested) {
        RunTickHandler();
        if (ScanningOn()) ScannerTick(EngineTicks());
        RunIdleTasks();
    }
    // A back request takes the place of this frame's sound and drawing, because GoBack either
    // quits from the home module or leaves and enters a module with its own fades and flush.
    if (input.backRequested) {
        input.backRequested = false;
        GoBack();
    } else {
        ServiceSound();
        AnimateAndFlush();
    }
}

// The flag stops the tick handler, the module's Run and the intro wait. Sounds stop at once.
void CVtrEngine::RequestClose() {
    closeRequested = true;
    StopAllSounds();
}

// Animations step before the captions are serviced and the frame is flushed, so the flush shows
// this step.
void CVtrEngine::AnimateAndFlush() {
    AdvanceAnimations();
    captions->Service();
    Flush(0);
}

// Keys are dropped while busy. The chords are tried in order: Ctrl with Alt or Shift and A opens
// the adult options, Ctrl+Q quits, and Ctrl with Alt or Shift and S toggles scanning only when
// switch input is on. Any other key, such as that S chord without switch input, goes on to the
// scanner and the module.
void CVtrEngine::HandleKey(uint32_t key) {
    if (input.busyDepth != 0) return;
    const bool ctrl = KeyHeld(platform::vk::Control);
    const bool altOrShift = KeyHeld(platform::vk::Menu) || KeyHeld(platform::vk::Shift);
    if (key == 'A' && ctrl && altOrShift) {
        RunAdultOptionsFromKey();
    } else if (key == 'Q' && ctrl) {
        Quit();
    } else if (preferences.prefs.switchInput && key == 'S' && ctrl && altOrShift) {
        ToggleScanning();
        if (module.handlers && module.handlers->ModeChanged) module.handlers->ModeChanged(ScanningOn() ? kModeScanningOn : kModeScanningOff);
    } else {
        // While scanning, keypad minus slows the scan (positive delta) and plus speeds it up. A
        // switch key presses its switch. The module still gets the key afterwards.
        if (ScanningOn()) {
            if (key == platform::vk::Subtract) AdjustScanInterval(15);
            else if (key == platform::vk::Add) AdjustScanInterval(-15);
            else if (const int which = SwitchOf(key)) SwitchDown(which);
        }
        if (module.handlers && module.handlers->KeyDown) module.handlers->KeyDown(key);
    }
}

// The screen is faded and cleared, and the module is left without its HoldLeave wait. During the
// dialog the current module is 0 and the previous module is the one that was running. Both numbers
// are then restored, and unless the program is ending the same module is entered again.
void CVtrEngine::RunAdultOptionsFromKey() {
    if (display.palette) FadeOut(*display.palette, *platform_.clock, kFadeTicks, 0);
    if (platform::IDisplay* view = platform_.display.get()) {
        view->FillRect(ScreenRect(), 0);
        view->Flush();
    }
    if (display.palette) FadeIn(*display.palette, *platform_.clock, 0, 0, -1, 0);
    const int m = module.currentModule;
    const int p = module.previousModule;
    LeaveModule(false);
    module.currentModule = 0;
    module.previousModule = m;
    inAdultOptions = true;
    int16_t answer = RunAdultOptions();
    inAdultOptions = false;
    module.currentModule = m;
    module.previousModule = p;
    // inAdultOptions stays true on both ending paths, so FrameStep runs no more module ticks while
    // the program closes.
    if (closeRequested) {
        // The dialog ended by a close request: the program ends without the module.
        inAdultOptions = true;
        return;
    }
    if (answer == 2) {
        inAdultOptions = true;
        Quit();
        return;
    }
    EnterModule(m);
    // EnterModule leaves the previous number alone when it enters the current module again; this
    // sets it back to p explicitly.
    module.previousModule = p;
}

// Clicks are dropped while busy, and while scanning any left click is switch 1. Otherwise the
// first taker wins: the back button, texts, animations, statics and hot spots, and then animations
// and statics again with the near flag set.
void CVtrEngine::HandleClick(Point point) {
    if (input.busyDepth != 0) return;
    if (ScanningOn()) {
        SwitchDown(1);
        return;
    }
    if (input.backButton.HitTest(point)) {
        // The pressed look is flushed before GoBack tears the scene down.
        input.backButton.ToggleState();
        Flush(0);
        GoBack();
        return;
    }
    if (ClickTexts(point)) return;
    if (ClickAnimations(point, false)) return;
    if (ClickStatics(point, false)) return;
    if (ClickSpots(point)) return;
    if (ClickAnimations(point, true)) return;
    ClickStatics(point, true);
}

// Releases pass through even while busy, so a switch pressed earlier is not left held.
void CVtrEngine::HandleKeyUp(uint32_t key) {
    if (const int which = SwitchOf(key)) SwitchUp(which);
}

void CVtrEngine::HandleMouseUp() { SwitchUp(1); }

// The right button counts as switch 2 only with a two-switch scanner, and only when not busy. Its
// release is always passed on.
void CVtrEngine::HandleRightButton(bool down) {
    if (!down) {
        SwitchUp(2);
    } else if (input.busyDepth == 0 && input.scanner && input.scanner->Settings().twoSwitches) {
        SwitchDown(2);
    }
}

void CVtrEngine::Rest() { platform_.clock->Sleep(1); }

// The module's Tick handler, once per engine tick at most and never re-entered.
void CVtrEngine::RunTickHandler() {
    if (closeRequested) return;
    const uint32_t now = EngineTicks();
    // The handler runs at most once per engine tick and not while it is already running. For
    // example, with lastTick at 100 and now at 100 it is skipped; at 101 it runs. The tick counts
    // as used even when no handler exists.
    if (module.inTick || !(module.lastTick < now)) return;
    module.lastTick = now;
    if (!module.handlers || !module.handlers->Tick) return;
    // inTick blocks re-entry should Tick lead back into FrameStep.
    module.inTick = true;
    module.handlers->Tick();
    module.inTick = false;
}
