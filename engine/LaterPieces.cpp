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
bool CVtrEngine::ClickTexts(Point /*point*/) { return false; }
void CVtrEngine::DeleteTexts() {}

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
