// The frame step that the view's timer runs, and the routing of keys and clicks to
// the engine's own functions and then to the running module.

#include "engine/VtrEngine.h"
#include "graphics/PaletteEffects.h"
#include "platform/Keys.h"

namespace {
constexpr int kFadeTicks = 20;
constexpr uint32_t kInputEvents = platform::kMouseEvents | platform::kKeyEvents;

// F1 to F10, the space bar and any game-controller button act as the switch.
bool IsSwitchKey(uint32_t key) {
    using namespace platform::vk;
    return (key >= F1 && key <= F10) || key == Space || key == SwitchButton;
}
}  // namespace

void CVtrEngine::BeginBusy() {
    if (++busyDepth != 0) SetPointer(platform::CursorShape::Wait);
}

void CVtrEngine::EndBusy() {
    --busyDepth;
    platform_.events->Discard(kInputEvents);
    if (busyDepth == 0) SetPointer(platform::CursorShape::Arrow);
}

bool CVtrEngine::KeyHeld(uint32_t key) { return platform_.events->IsKeyHeld(key); }

void CVtrEngine::FrameStep() {
    if (running != 1) return;
    using platform::EventType;
    for (EventType kind : {EventType::Close, EventType::FocusGained, EventType::FocusLost, EventType::Activate}) {
        auto message = platform_.events->Remove(platform::KindOf(kind));
        if (message && dispatchMessage) dispatchMessage(*message);
    }
    if (handlers && !leaving && !backRequested && !inEnter && !inAdultOptions) {
        RunTickHandler();
        if (ScanningOn()) ScannerTick(EngineTicks());
        RunIdleTasks();
    }
    if (backRequested) {
        backRequested = 0;
        GoBack();
    } else {
        ServiceSound();
        AnimateAndFlush();
    }
}

void CVtrEngine::AnimateAndFlush() {
    AdvanceAnimations();
    Flush(0);
}

void CVtrEngine::HandleKey(uint32_t key) {
    if (busyDepth != 0) return;
    const bool ctrl = KeyHeld(platform::vk::Control);
    const bool altOrShift = KeyHeld(platform::vk::Menu) || KeyHeld(platform::vk::Shift);
    if (key == 'A' && ctrl && altOrShift) {
        RunAdultOptionsFromKey();
    } else if (key == 'Q' && ctrl) {
        Quit();
    } else if (prefs.switchInput && key == 'S' && ctrl && altOrShift) {
        ToggleScanning();
        if (handlers && handlers->ModeChanged) handlers->ModeChanged(ScanningOn() ? kModeScanningOn : kModeScanningOff);
    } else {
        if (ScanningOn()) {
            if (key == platform::vk::Subtract) AdjustScanInterval(15);
            else if (key == platform::vk::Add) AdjustScanInterval(-15);
            else if (IsSwitchKey(key)) SwitchPress();
        }
        if (handlers && handlers->KeyDown) handlers->KeyDown(key);
    }
}

void CVtrEngine::RunAdultOptionsFromKey() {
    if (palette) FadeOut(*palette, *platform_.clock, kFadeTicks, 0);
    if (platform::IDisplay* view = platform_.display.get()) {
        view->FillRect(ScreenRect(), 0);
        view->Flush();
    }
    if (palette) FadeIn(*palette, *platform_.clock, 0, 0, -1, 0);
    const int m = currentModule;
    const int p = previousModule;
    LeaveModule(false);
    currentModule = 0;
    previousModule = m;
    inAdultOptions = 1;
    int16_t answer = RunAdultOptions();
    inAdultOptions = 0;
    currentModule = m;
    previousModule = p;
    if (answer == 2) {
        inAdultOptions = 1;
        Quit();
        return;
    }
    EnterModule(m);
    previousModule = p;
}

void CVtrEngine::HandleClick(Point point) {
    if (busyDepth != 0) return;
    if (ScanningOn()) {
        SwitchPress();
        return;
    }
    if (backButton.HitTest(point)) {
        backButton.ToggleState();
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

void CVtrEngine::Rest() { platform_.clock->Sleep(1); }

// The module's Tick handler, once per engine tick at most and never re-entered.
void CVtrEngine::RunTickHandler() {
    const uint32_t now = EngineTicks();
    if (inTick || !(lastTick < now)) return;
    lastTick = now;
    if (!handlers || !handlers->Tick) return;
    inTick = 1;
    handlers->Tick();
    inTick = 0;
}
