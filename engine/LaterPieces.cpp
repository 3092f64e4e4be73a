// Calls from the module runner and the frame loop into parts of the engine that
// are not here yet. Each body is empty (or answers "nothing there") until its part
// lands; the part then fills in the call here.

#include "engine/VtrEngine.h"

// Animation list.
void CVtrEngine::AdvanceAnimations() {
    if (anims) anims->StepAll();
}
bool CVtrEngine::AnimationsFinished() { return !anims || anims->ListStatus() == 1; }
bool CVtrEngine::ClickAnimations(Point point, bool near) { return anims && anims->HitTest(point, near) != 0; }
void CVtrEngine::EmptyAnimations() {
    if (anims) anims->DeleteAll();
}

// Hot spots.
void CVtrEngine::LoadSpots(int baseNumber) {
    if (spots) spots->LoadSpots(baseNumber);
}
bool CVtrEngine::ClickSpots(Point point) { return spots && spots->Click(point) != 0; }
void CVtrEngine::EmptySpots() {
    if (spots) spots->DeleteAll();
}

// Idle tasks.
void CVtrEngine::RunIdleTasks() {
    if (idleTasks) idleTasks->Run();
}
void CVtrEngine::EmptyIdleTasks() {
    if (idleTasks) idleTasks->DeleteAll();
}

// Text objects.
// The first text with a word under the point takes the click; it reaches the
// module only when that text is clickable, and a zero answer lets the click go on.
bool CVtrEngine::ClickTexts(Point point) {
    for (const auto& text : texts) {
        const int word = text->WordAt(point);
        if (word < 0) continue;
        if (handlers && handlers->TextClicked && text->IsClickable()) {
            return handlers->TextClicked(text.get(), word) != 0;
        }
        return false;
    }
    return false;
}
void CVtrEngine::DeleteTexts() { texts.clear(); }

// Switch scanner.
bool CVtrEngine::ScanningOn() { return false; }
void CVtrEngine::ScannerTick(uint32_t /*ticks*/) {}
void CVtrEngine::SwitchPress() {}
void CVtrEngine::ToggleScanning() {}
void CVtrEngine::AdjustScanInterval(int /*delta*/) {}
void CVtrEngine::SetScannerHighlight(int /*spriteNumber*/) {}
void CVtrEngine::ClearScannerHighlight() {}
void CVtrEngine::RemoveScanTargets() {}

// Activity call interface: default frame delay 2 ticks, text colours 0 on 14, style 4.
void CVtrEngine::ResetCallDefaults() {}
