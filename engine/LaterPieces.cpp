// Calls from the module runner and the frame loop into parts of the engine that
// are not here yet. Each body is empty (or answers "nothing there") until its part
// lands; the part then fills in the call here.

#include "engine/VtrEngine.h"

// Sound manager.
void CVtrEngine::ServiceSound() {}
void CVtrEngine::PlaySoundAndWait(int /*number*/) {}
void CVtrEngine::QueueIntroSound(int /*number*/, int /*times*/) {}
bool CVtrEngine::AnySoundPlaying() { return false; }
void CVtrEngine::StopAllSounds() {}
void CVtrEngine::FreeAllSounds() {}
void CVtrEngine::ActivateSound(bool /*active*/) {}

// Animation list.
void CVtrEngine::AdvanceAnimations() {}
bool CVtrEngine::AnimationsFinished() { return true; }
bool CVtrEngine::ClickAnimations(Point /*point*/, bool /*near*/) { return false; }
void CVtrEngine::EmptyAnimations() {}

// Hot spots.
void CVtrEngine::LoadSpots(int /*baseNumber*/) {}
bool CVtrEngine::ClickSpots(Point /*point*/) { return false; }
void CVtrEngine::EmptySpots() {}

// Idle tasks.
void CVtrEngine::RunIdleTasks() {}
void CVtrEngine::EmptyIdleTasks() {}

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
