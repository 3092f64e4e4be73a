// Entering, leaving and going back between modules: the scene palette, origin,
// backdrop, corner buttons, the module's handlers and its opening.

#include "engine/Preferences.h"
#include "engine/ResourceInstall.h"
#include "engine/VtrEngine.h"
#include "graphics/PaletteEffects.h"
#include "graphics/PaletteItem.h"
#include "platform/ByteOrder.h"
#include "resources/TagCode.h"
#include "sprites/core/SpriteCache.h"

namespace {

constexpr int kFadeTicks = 20;
constexpr int kButtonsAboveBottom = 39;
constexpr uint32_t kInputEvents = platform::kMouseEvents | platform::kKeyEvents;

std::array<Rgb, 256> ColoursOf(const PaletteItem* item) {
    std::array<Rgb, 256> colours{};
    if (!item) return colours;
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = item->Stored()[i].Colour();
    return colours;
}

// The two values of a 'PNT' item, when it is there and holds them.
std::optional<std::pair<int16_t, int16_t>> ReadPoint(CResMgr* files, int number) {
    ResEntry* entry = files ? files->Find(tags::PNT, number) : nullptr;
    if (!entry || entry->size < 4) return std::nullopt;
    uint8_t bytes[4];
    entry->position = 0;
    if (!files->Read(bytes, *entry, 4)) return std::nullopt;
    return std::make_pair(le::S16(bytes, 0), le::S16(bytes, 2));
}

}  // namespace

void CVtrEngine::EnterModule(int m) {
    if (m != currentModule) previousModule = currentModule;
    currentModule = m;
    busyDepth = 0;
    ResetCallDefaults();
    platform_.events->Discard(kInputEvents);
    BeginBusy();
    const bool home = m == GetHomeModule();
    if (home) LoadTitlePreferences(*this);
    SetScannerHighlight(1);
    ApplyScanOptions();
    if (networkInstall && !DownloadResourceFile(*this, m, true)) {
        Quit();
        SetPointer(platform::CursorShape::Arrow);
        return;
    }
    OpenResourceFile(m, true);
    const IntroPlan intro = PlanIntro(m);
    if (intro.play991) {
        PlaySound(991);
        WaitForSoundsSilently();
    }
    if (intro.queueBeforeScene) QueueIntroSound(m);

    screenLocked = 1;
    if (!SetScenePalette(m * 1000, true)) SetScenePalette(0, true);
    wantedPaletteNumber = paletteNumber;
    PlaceScene(m);
    backdrop.Setup({0, 0}, m * 1000, 0);
    ShowBackdrop(m * 1000);
    PlaceCornerButtons(home);
    LoadSpots(m * 1000);
    if (sprites) sprites->LoadOrigins(m * 1000);
    backButton.SetState(0);

    handlers = GetModuleHandlers(m);
    if (handlers && handlers->Enter) {
        inEnter = 1;
        handlers->Enter();
        inEnter = 0;
    }
    if (handlers && handlers->ModeChanged) {
        handlers->ModeChanged(currentModule == previousModule ? kModeReentered : kModeEntered);
    }

    if (palette) FadeOut(*palette, *platform_.clock, kFadeTicks, 0);
    screenLocked = 0;
    AdvanceAnimations();
    Flush(1);
    if (palette) FadeIn(*palette, *platform_.clock, kFadeTicks, 0, -1, 0);
    if (intro.queueAfterFade) QueueIntroSound(m);
    WaitForIntro();
    if (handlers && handlers->Run) handlers->Run();
    EndBusy();
}

CVtrEngine::IntroPlan CVtrEngine::PlanIntro(int m) {
    IntroPlan plan;
    const bool byHelper = HasSwitch("/LM");
    plan.play991 = !byHelper;
    plan.queueBeforeScene = !byHelper && !LegacyHost() && prefs.playIntro;
    // The legacy host queues the intro once the scene is shown, "/LM" or not.
    plan.queueAfterFade = LegacyHost() && prefs.playIntro;
    plan.times = m == GetHomeModule() ? GetIntroRepeatCount() : 1;
    return plan;
}

void CVtrEngine::PlaceScene(int m) {
    CResMgr* files = GetResMgr(m * 1000);
    if (auto corner = ReadPoint(files, m * 1000)) {
        originX = corner->first;
        originY = corner->second;
        return;
    }
    int width = 512;
    int height = 342;
    if (auto size = ReadPoint(files, m * 1000 + 1)) {
        width = size->first;
        height = size->second;
    }
    originX = static_cast<int16_t>((screenWidth - width) / 2);
    originY = static_cast<int16_t>((screenHeight - height) / 2);
}

void CVtrEngine::PlaceCornerButtons(bool home) {
    const int y = screenHeight - kButtonsAboveBottom;
    std::vector<CornerButton*> placed;
    if (!home) {
        backButton.Place(6, y, 102, 103, true);
        placed.push_back(&backButton);
    } else if (prefs.showExitButton) {
        backButton.Place(6, y, 100, 101, true);
        placed.push_back(&backButton);
    }
    if (prefs.showExtraButton) {
        extraButton.Place(screenWidth - 112, y, 104, 105, false);
        placed.push_back(&extraButton);
    }
    if (prefs.showPrintButton) {
        printButton.Place(screenWidth - 38, y, 106, 107, false);
        placed.push_back(&printButton);
    }
    const auto from = ColoursOf(palette2.get());
    const auto to = ColoursOf(palette.get());
    for (CornerButton* button : placed) button->Remap(from, to);
}

void CVtrEngine::WaitForIntro() {
    while (IsSoundPlaying(-1)) {
        FrameStep();
        using platform::EventType;
        using platform::KindOf;
        bool click = platform_.events->Peek(KindOf(EventType::MouseDown) | KindOf(EventType::RightDown)).has_value();
        auto key = platform_.events->Peek(platform::kKeyEvents);
        if (click || (key && key->type == EventType::KeyDown)) {
            StopAllSounds();
            break;
        }
        Rest();
    }
}

void CVtrEngine::LeaveModule(bool wait) {
    leaving = 1;
    if (wait && handlers && handlers->HoldLeave && handlers->HoldLeave() != 0) {
        while (!AnimationsFinished()) {
            AnimateAndFlush();
            Rest();
        }
    }
    ClearScannerHighlight();
    if (handlers && handlers->Leave) handlers->Leave();
    handlers = nullptr;
    RemoveScanTargets();
    StopAllSounds();

    const auto from = ColoursOf(palette.get());
    const auto to = ColoursOf(palette2.get());
    for (CornerButton* button : {&backButton, &extraButton, &printButton}) {
        button->Remap(from, to);
        button->Deactivate();
        // The images die with the module's sprites below.
        button->image0 = button->image1 = nullptr;
    }
    if (statics) statics->RemoveAll();
    DeleteTexts();
    EmptyIdleTasks();
    EmptyAnimations();
    if (sprites) sprites->DropModule(currentModule);
    EmptySpots();
    StopAllSounds();
    FreeAllSounds();
    CloseResourceFile(currentModule);
    backdrop.Release();
    backdrop.sprite = nullptr;  // the backdrop's sprite went with the module's sprites
    leaving = 0;
}

void CVtrEngine::GoBack() {
    if (currentModule == GetHomeModule()) {
        Quit();
        return;
    }
    int target = previousModule;
    LeaveModule(true);
    EnterModule(target);
}
