// The module runner's and the frame loop's calls into the engine's object lists
// (animations, hot spots, idle tasks, texts) and the switch scanner. Each is safe
// before its list exists, so start-up and shut-down need no special order.

#include "engine/EngineScanHost.h"
#include "engine/VtrEngine.h"
#include "sprites/core/AnimList.h"
#include "sprites/core/SpriteCache.h"
#include "sprites/scan/SwitchScan.h"
#include "sprites/spots/Idle.h"
#include "sprites/spots/SpotList.h"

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

// Switch scanner. Switch presses count only while the scanner accepts them: while
// an action runs, input is ordinary input.
bool CVtrEngine::ScanningOn() { return scanner && scanner->IsScanning() && scanner->IsAccepting(); }
void CVtrEngine::ScannerTick(uint32_t /*ticks*/) {
    if (scanner) scanner->ScanTick();
}
void CVtrEngine::SwitchPress() {
    if (ScanningOn()) scanner->SwitchPress();
}
void CVtrEngine::ToggleScanning() {
    if (scanner) scanner->SetScanning(!scanner->IsScanning());
}
void CVtrEngine::AdjustScanInterval(int delta) {
    if (!scanner) return;
    if (delta > 0) scanner->SlowDown();
    else scanner->SpeedUp();
}
void CVtrEngine::SetScannerHighlight(int spriteNumber) {
    if (!scanner) return;
    CSprite* image = sprites ? sprites->GetSprite(ResolveResId(spriteNumber), 1) : nullptr;
    scanner->SetHighlight(image, 0, 0);
}
void CVtrEngine::ClearScannerHighlight() {
    if (scanner) scanner->SetHighlight(nullptr, 0, 0);
}
void CVtrEngine::RemoveScanTargets() {
    if (scanner) scanner->RemoveAllTargets();
}
void CVtrEngine::ApplyScanOptions() {
    if (scanner) scanner->ApplyScanOptions(prefs);
}
void CVtrEngine::CreateScanner() {
    scanHost = MakeEngineScanHost(*this);
    scanner = std::make_unique<CSwitchScan>(*scanHost);
}
void CVtrEngine::DestroyScanner() {
    if (scanner) scanner->SetScanning(false);
    scanner.reset();
    scanHost.reset();
}

// Activity call interface: default frame delay 2 ticks, text colours 0 on 14, style 4.
void CVtrEngine::ResetCallDefaults() {
    calls.ResetDefaults();
    textDefaults.ResetColoursAndStyle();
}
