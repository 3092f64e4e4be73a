// SPDX-License-Identifier: GPL-3.0-or-later
// Entering, leaving and going back between modules: the scene palette, origin,
// backdrop, corner buttons, the module's handlers and its opening.

#include "base/ByteOrder.h"
#include "engine/CaptionBand.h"
#include "engine/ModuleHandlers.h"
#include "engine/Preferences.h"
#include "engine/ResourceInstall.h"
#include "engine/VtrEngine.h"
#include "graphics/PaletteEffects.h"
#include "graphics/PaletteItem.h"
#include "graphics/Exceptions.h"
#include "platform/Platform.h"
#include "resources/TagCode.h"
#include "sprites/core/SpriteCache.h"

namespace {

// The corner buttons' top edge sits this far above the screen's bottom; on a 480-line screen that
// is y 441.
constexpr int kButtonsAboveBottom = 39;

// The 256 stored colours of a palette item. A missing item gives value-initialised colours.
std::array<Rgb, 256> ColoursOf(const PaletteItem* item) {
    std::array<Rgb, 256> colours{};
    if (!item) return colours;
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = item->Stored()[i].Colour();
    return colours;
}

// The two values of a 'PNT' item, when it is there and holds them.
std::optional<std::pair<int16_t, int16_t>> ReadPoint(CResMgr* files, int number) {
    // The entry's position is rewound so an earlier read cannot shift the start. The two values
    // are signed 16-bit little-endian numbers at offsets 0 and 2.
    ResEntry* entry = files ? files->Find(tags::PNT, number) : nullptr;
    if (!entry || entry->size < 4) return std::nullopt;
    uint8_t bytes[4];
    entry->position = 0;
    if (!files->Read(bytes, *entry, 4)) return std::nullopt;
    return std::make_pair(le::S16(bytes, 0), le::S16(bytes, 2));
}

}  // namespace

// The previous module is recorded only when the module changes, so entering the same one again
// keeps it. The busy depth is forced to 0 and then one busy section opens, which the EndBusy at
// the end closes. A failed network download quits and returns early.
void CVtrEngine::EnterModule(int m) {
    if (m != module.currentModule) module.previousModule = module.currentModule;
    module.currentModule = m;
    input.busyDepth = 0;
    ResetCallDefaults();
    platform_.events->Discard(platform::kInputEvents);
    BeginBusy();
    const bool home = m == GetHomeModule();
    if (home) LoadTitlePreferences(*this);
    SetScannerHighlight(1);
    ApplyScanOptions();
    if (install.networkInstall && !DownloadResourceFile(*this, m, true)) {
        Quit();
        SetPointer(platform::CursorShape::Arrow);
        return;
    }
    OpenResourceFile(m, true);
    if (!ModuleDataUsable(m)) {
        // Nothing of the module was set up: its file closes, and the program ends as
        // after any failure told in a message box (the preferences are saved).
        CloseResourceFile(m);
        EndBusy();
        throw CVtrExceptionExit();
    }
    const IntroPlan intro = PlanIntro(m);
    if (intro.play991) {
        PlaySound(991);
        WaitForSoundsSilently();
    }
    if (intro.queueBeforeScene) QueueIntroSound(m);

    // The screen stays locked while the palette, origin, backdrop, buttons and spots are set up.
    // It is unlocked only after the fade-out.
    display.screenLocked = true;
    // Scene resources are numbered from m*1000, so module 3 tries palette 3000 and falls back to
    // palette 0.
    if (!SetScenePalette(m * 1000, true)) SetScenePalette(0, true);
    display.wantedPaletteNumber = display.paletteNumber;
    PlaceScene(m);
    display.backdrop.Setup({0, 0}, m * 1000, 0);
    ShowBackdrop(m * 1000);
    PlaceCornerButtons(home);
    LoadSpots(m * 1000);
    if (module.sprites) module.sprites->LoadOrigins(m * 1000);
    input.backButton.SetState(0);

    // Handlers are fetched after the scene is built. Enter runs with inEnter set, so a frame step
    // inside it skips the module's tick.
    module.handlers = GetModuleHandlers(m);
    if (module.handlers && module.handlers->Enter) {
        module.inEnter = true;
        module.handlers->Enter();
        module.inEnter = false;
    }
    if (module.handlers && module.handlers->ModeChanged) {
        // kModeReentered is sent when the module entered equals the one recorded as previous.
        module.handlers->ModeChanged(module.currentModule == module.previousModule ? kModeReentered : kModeEntered);
    }

    if (display.palette) FadeOut(*display.palette, *platform_.clock, kFadeTicks, 0);
    display.screenLocked = false;
    AdvanceAnimations();
    Flush(1);
    if (display.palette) FadeIn(*display.palette, *platform_.clock, kFadeTicks, 0, -1, 0);
    if (intro.queueAfterFade) QueueIntroSound(m);
    WaitForIntro();
    // Run starts only after the intro wait, and not once a close has been asked for.
    if (module.handlers && module.handlers->Run && !closeRequested) module.handlers->Run();
    EndBusy();
}

// The data check runs until it succeeds. A success is remembered per module, but a failure is not,
// so the next entry asks again. Without an open file, handlers or a CheckData entry, the module
// counts as usable.
bool CVtrEngine::ModuleDataUsable(int m) {
    const CResMgr* files = GetResMgr(m * 1000);
    const ModuleHandlers* handlers = GetModuleHandlers(m);
    // A file that could not be opened was told about when it was opened.
    if (!files || !files->IsOpen() || !handlers || !handlers->CheckData) return true;
    bool& checked = module.dataChecked[static_cast<size_t>(m)];
    if (checked) return true;
    if (handlers->CheckData() == 0) return false;
    checked = true;
    return true;
}

// With "/LM" on the command line, sound 991 is not played and nothing is queued before the scene.
// The home module's intro repeats GetIntroRepeatCount times; any other module plays it once.
CVtrEngine::IntroPlan CVtrEngine::PlanIntro(int m) {
    IntroPlan plan;
    const bool byHelper = HasSwitch("/LM");
    plan.play991 = !byHelper;
    plan.queueBeforeScene = !byHelper && !LegacyHost() && preferences.prefs.playIntro;
    // The legacy host queues the intro once the scene is shown, "/LM" or not.
    plan.queueAfterFade = LegacyHost() && preferences.prefs.playIntro;
    plan.times = m == GetHomeModule() ? GetIntroRepeatCount() : 1;
    return plan;
}

// A 'PNT' item numbered m*1000 gives the top-left corner directly. Otherwise the size from item
// m*1000+1, or 512 by 342 by default, is centred. On a 640 by 480 screen the default gives an
// origin of (64, 69).
void CVtrEngine::PlaceScene(int m) {
    CResMgr* files = GetResMgr(m * 1000);
    if (auto corner = ReadPoint(files, m * 1000)) {
        display.originX = corner->first;
        display.originY = corner->second;
        return;
    }
    int width = 512;
    int height = 342;
    if (auto size = ReadPoint(files, m * 1000 + 1)) {
        width = size->first;
        height = size->second;
    }
    display.originX = static_cast<int16_t>((display.screenWidth - width) / 2);
    display.originY = static_cast<int16_t>((display.screenHeight - height) / 2);
}

// The back button is always placed outside the home module, with images 102 and 103. On the home
// module it uses 100 and 101, and only when the exit button is wanted. Button colours are remapped
// from palette2 to the scene palette; LeaveModule maps them back.
void CVtrEngine::PlaceCornerButtons(bool home) {
    const int y = display.screenHeight - kButtonsAboveBottom;
    std::vector<CornerButton*> placed;
    if (!home) {
        input.backButton.Place(6, y, 102, 103, true);
        placed.push_back(&input.backButton);
    } else if (preferences.prefs.showExitButton) {
        input.backButton.Place(6, y, 100, 101, true);
        placed.push_back(&input.backButton);
    }
    if (preferences.prefs.showExtraButton) {
        input.extraButton.Place(display.screenWidth - 112, y, 104, 105, false);
        placed.push_back(&input.extraButton);
    }
    if (preferences.prefs.showPrintButton) {
        input.printButton.Place(display.screenWidth - 38, y, 106, 107, false);
        placed.push_back(&input.printButton);
    }
    const auto from = ColoursOf(display.palette2.get());
    const auto to = ColoursOf(display.palette.get());
    for (CornerButton* button : placed) button->Remap(from, to);
}

// Frames keep running while any sound plays. A mouse or right-button press, or a key going down,
// stops all sounds and ends the wait. Between frames the loop sleeps for one tick.
void CVtrEngine::WaitForIntro() {
    while (IsSoundPlaying(-1) && !closeRequested) {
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

// The leaving flag keeps FrameStep from ticking the module. When wait is set and HoldLeave answers
// nonzero, animations play out first. Leave is called before any object is deleted, and the
// handlers are then cleared so no later callback reaches the module.
void CVtrEngine::LeaveModule(bool wait) {
    module.leaving = true;
    if (wait && module.handlers && module.handlers->HoldLeave && module.handlers->HoldLeave() != 0) {
        while (!AnimationsFinished()) {
            AnimateAndFlush();
            Rest();
        }
    }
    ClearScannerHighlight();
    if (module.handlers && module.handlers->Leave) module.handlers->Leave();
    module.handlers = nullptr;
    RemoveScanTargets();
    StopAllSounds();
    captions->Hide();

    // The reverse of the mapping made when the buttons were placed.
    const auto from = ColoursOf(display.palette.get());
    const auto to = ColoursOf(display.palette2.get());
    for (CornerButton* button : {&input.backButton, &input.extraButton, &input.printButton}) {
        button->Remap(from, to);
        button->Deactivate();
        // The images die with the module's sprites below.
        button->image0 = button->image1 = nullptr;
    }
    if (display.statics) display.statics->RemoveAll();
    DeleteTexts();
    EmptyIdleTasks();
    EmptyAnimations();
    // The module's sprites are dropped after the statics, texts and animations that could still
    // point at them.
    if (module.sprites) module.sprites->DropModule(module.currentModule);
    EmptySpots();
    StopAllSounds();
    FreeAllSounds();
    CloseResourceFile(module.currentModule);
    display.backdrop.Release();
    display.backdrop.sprite = nullptr;  // the backdrop's sprite went with the module's sprites
    module.leaving = false;
}

void CVtrEngine::GoBack() {
    if (module.currentModule == GetHomeModule()) {
        Quit();
        return;
    }
    // The target is read before LeaveModule, which closes the current module's file.
    int target = module.previousModule;
    LeaveModule(true);
    EnterModule(target);
}
