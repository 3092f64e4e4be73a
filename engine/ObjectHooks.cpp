// SPDX-License-Identifier: GPL-3.0-or-later
// The module runner's and the frame loop's calls into the engine's object lists
// (animations, hot spots, idle tasks, texts) and the switch scanner. Each is safe
// before its list exists, so start-up and shut-down need no special order.

#include "engine/EngineScanHost.h"
#include "platform/events/Keys.h"
#include "engine/ModuleHandlers.h"
#include "engine/VtrEngine.h"
#include "sprites/core/AnimList.h"
#include "sprites/core/SpriteCache.h"
#include "sprites/scan/SwitchScan.h"
#include "sprites/spots/Idle.h"
#include "sprites/spots/SpotList.h"
#include "text/Text.h"

// Animation list.
void CVtrEngine::AdvanceAnimations() {
    if (module.anims) module.anims->StepAll();
}
bool CVtrEngine::AnimationsFinished() { return !module.anims || module.anims->ListStatus() == 1; }
bool CVtrEngine::ClickAnimations(Point point, bool near) { return module.anims && module.anims->HitTest(point, near) != 0; }
void CVtrEngine::EmptyAnimations() {
    if (module.anims) module.anims->DeleteAll();
}

// Hot spots.
void CVtrEngine::LoadSpots(int baseNumber) {
    if (module.spots) module.spots->LoadSpots(baseNumber);
}
bool CVtrEngine::ClickSpots(Point point) { return module.spots && module.spots->Click(point) != 0; }
void CVtrEngine::EmptySpots() {
    if (module.spots) module.spots->DeleteAll();
}

// Idle tasks. They wait while the scanner says a target's name: a task that falls
// due meanwhile (the activity's spoken prompt) runs once the name has ended.
void CVtrEngine::RunIdleTasks() {
    if (ScanningOn() && input.scanner->NameUnderway()) return;
    if (module.idleTasks) module.idleTasks->Run();
}
void CVtrEngine::EmptyIdleTasks() {
    if (module.idleTasks) module.idleTasks->DeleteAll();
}

// Text objects.
// The first text with a word under the point takes the click; it reaches the
// module only when that text is clickable, and a zero answer lets the click go on.
bool CVtrEngine::ClickTexts(Point point) {
    for (const auto& text : module.texts) {
        const int word = text->WordAt(point);
        if (word < 0) continue;
        if (module.handlers && module.handlers->TextClicked && text->IsClickable()) {
            return module.handlers->TextClicked(text.get(), word) != 0;
        }
        return false;
    }
    return false;
}
void CVtrEngine::DeleteTexts() { module.texts.clear(); }

// Switch scanner. Switch presses count only while the scanner accepts them: while
// an action runs, input is ordinary input.
bool CVtrEngine::ScanningOn() { return input.scanner && input.scanner->IsScanning() && input.scanner->IsAccepting(); }
void CVtrEngine::ScannerTick(uint32_t /*ticks*/) {
    if (input.scanner) input.scanner->ScanTick();
}
void CVtrEngine::SwitchPress() {
    if (ScanningOn()) input.scanner->SwitchPress();
}
void CVtrEngine::SwitchDown(int which) {
    if (ScanningOn()) input.scanner->SwitchDown(which);
}
void CVtrEngine::SwitchUp(int which) {
    if (input.scanner) input.scanner->SwitchUp(which);
}
// F1 to F10, the space bar and a game controller's buttons are the switch; with two
// switches, Return and the controller's second button are the second.
int CVtrEngine::SwitchOf(uint32_t key) {
    using namespace platform::vk;
    const bool two = input.scanner && input.scanner->Settings().twoSwitches;
    if ((key >= F1 && key <= F10) || key == Space || key == SwitchButton) return 1;
    if (key == SwitchButton2) return two ? 2 : 1;
    if (key == Return && two) return 2;
    return 0;
}
void CVtrEngine::ToggleScanning() {
    if (input.scanner) input.scanner->SetScanning(!input.scanner->IsScanning());
}
void CVtrEngine::AdjustScanInterval(int delta) {
    if (!input.scanner) return;
    if (delta > 0) input.scanner->SlowDown();
    else input.scanner->SpeedUp();
}
void CVtrEngine::SetScannerHighlight(int spriteNumber) {
    if (!input.scanner) return;
    CSprite* image = module.sprites ? module.sprites->GetSprite(ResolveResId(spriteNumber), 1) : nullptr;
    input.scanner->SetHighlight(image, 0, 0);
}
void CVtrEngine::ClearScannerHighlight() {
    if (input.scanner) input.scanner->SetHighlight(nullptr, 0, 0);
}
void CVtrEngine::RemoveScanTargets() {
    if (input.scanner) input.scanner->RemoveAllTargets();
}
void CVtrEngine::ApplyScanOptions() {
    if (!input.scanner) return;
    input.scanner->SetSettings(StoredScanSettings(*this));
    input.scanner->ApplyScanOptions(preferences.prefs);
}
void CVtrEngine::CreateScanner() {
    input.scanHost = MakeEngineScanHost(*this);
    input.scanner = std::make_unique<CSwitchScan>(*input.scanHost);
}
void CVtrEngine::DestroyScanner() {
    if (input.scanner) input.scanner->SetScanning(false);
    input.scanner.reset();
    input.scanHost.reset();
}

// Activity call interface: default frame delay 2 ticks, text colours 0 on 14, style 4.
void CVtrEngine::ResetCallDefaults() {
    calls.ResetDefaults();
    display.textDefaults.ResetColoursAndStyle();
}
