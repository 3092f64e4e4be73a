// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/VtrEngine.h"

#include "engine/CaptionBand.h"
#include "engine/EngineCaptionHost.h"

#include <cstdio>
#include <string_view>

#include "engine/ChildNames.h"
#include "engine/DamagedFile.h"
#include "engine/EngineAnimSound.h"
#include "engine/Preferences.h"
#include "engine/ResourceInstall.h"
#include "engine/RunLanguage.h"
#include "engine/Strings.h"
#include "graphics/Colours.h"
#include "graphics/DibG.h"
#include "graphics/DirtyList.h"
#include "graphics/PaletteItem.h"
#include "platform/files/Files.h"
#include "platform/Platform.h"
#include "sprites/core/AnimList.h"
#include "sprites/core/SpriteCache.h"
#include "sprites/spots/Idle.h"
#include "sprites/spots/SpotList.h"
#include "sprites/scan/SwitchScan.h"
#include "text/FontTable.h"
#include "text/Text.h"

CVtrEngine* theEngine = nullptr;

CVtrEngine::CVtrEngine(platform::Platform& platform, std::string commandLineText)
    : audio(soundHost, theMixer,
            MixerServices{platform.waveOut.get(), platform.pumpTimer.get(), platform.clock.get(),
                          IsLegacyHost(platform.versionWord)}),
      commandLine(std::move(commandLineText)),
      platform_(platform) {
    captionHost = std::make_unique<EngineCaptionHost>(*this);
    captions = std::make_unique<CaptionBand>(*captionHost);
    platformVersion = platform.versionWord;
    for (CResMgr& files : moduleFiles) files.SetReadAheadEnabled(LegacyHost());
    display.screenLocked = true;
    input.backRequested = false;
    input.busyDepth = 0;
    display.originX = display.originY = 0;
    install.networkInstall = false;
    theEngine = this;
}

uint32_t CVtrEngine::EngineTicks() { return platform::EngineTicksOf(platform_.clock->Milliseconds()); }

CVtrEngine::~CVtrEngine() {
    // The title's destructor has already shut the engine down: the title's half of
    // the object, which shutting down calls, is gone by now.
    for (CResMgr& files : moduleFiles) files.Close();
    if (theEngine == this) theEngine = nullptr;
}

Rgb CVtrEngine::GetBackgroundColour() { return {192, 192, 192}; }

CResMgr* CVtrEngine::GetResMgr(int number) {
    if (number < 0 || number / 1000 >= kModuleCount) return nullptr;
    return &moduleFiles[static_cast<size_t>(number / 1000)];
}

int CVtrEngine::ResolveResId(int number) {
    if (number >= 1000) {
        // Another module's item opens that module's file, which then stays open. A
        // file that is not among the title's files is neither asked for nor tried
        // again: the item that named it is damaged (the module's data check says so).
        int module = number / 1000;
        if (module < kModuleCount) {
            const CResMgr& files = moduleFiles[static_cast<size_t>(module)];
            if (!files.IsOpen() && files.LastOpenError() != ResOpenError::NotFound)
                OpenModuleFile(module, AskAgain::UnlessNotFound);
        }
        return number;
    }
    int local = number % 1000;  // truncates toward zero, so the sign stays
    return local >= 0 ? local + module.currentModule * 1000 : local - module.currentModule * 1000;
}

bool CVtrEngine::OpenResourceFile(int module, bool ask) {
    return OpenModuleFile(module, ask ? AskAgain::Always : AskAgain::Never);
}

bool CVtrEngine::OpenModuleFile(int module, AskAgain ask) {
    if (module < 0 || module >= kModuleCount) return false;
    CResMgr& files = moduleFiles[static_cast<size_t>(module)];
    if (files.IsOpen()) return true;
    // A file found damaged stays damaged for the run: it was reported when it was
    // found, and every later use of its items fails at once.
    if (ask != AskAgain::Never && IsDamagedFile(files.LastOpenError())) return false;
    std::string path = ResourceFilePath(*this, module);
    for (;;) {
        if (files.Open(platform::ResolveTitleFileName(path))) {
            OpenLanguageFile(*this, module);
            return true;
        }
        if (ask == AskAgain::Never) return false;
        if (ask == AskAgain::UnlessNotFound && files.LastOpenError() == ResOpenError::NotFound) return false;
        if (IsDamagedFile(files.LastOpenError())) {
            ReportDamagedFile(*this, path, files.LastOpenError());
            return false;
        }
        std::string_view format = kCannotOpenFileText;
        size_t at = format.find("%s");
        std::string text = std::string(format.substr(0, at)) + path + std::string(format.substr(at + 2));
        auto answer = platform_.messageBox->Show(GetTitleText(), text, platform::MbButtons::OkCancel,
                                                 platform::MbIcon::Exclamation);
        if (answer != platform::MbResult::Ok) return false;
    }
}

void CVtrEngine::CloseResourceFile(int module) {
    if (module < 0 || module >= kModuleCount) return;
    moduleFiles[static_cast<size_t>(module)].Close();
}

void CVtrEngine::SetMediaGuard(IMediaGuard* guard) {
    for (CResMgr& files : moduleFiles) files.SetMediaGuard(guard);
}

bool CVtrEngine::FindResourceFolder() {
    // The program's own folder; the full search over settings and drives is start-up's.
    install.resourcePath = install.exeDirectory;
    if (OpenResourceFile(0, false)) return true;
    Quit();
    return false;
}

void CVtrEngine::EngineInit() {
    // The wait pointer covers the whole start, the CD prompt included.
    SetPointer(platform::CursorShape::Wait);
    install.desktopSwapFound = FindDesktopSwapFile(platform_, &install.desktopSwapPath, kPathCapacity);
    running = false;
    display.screenLocked = true;
    input.backRequested = false;
    display.remapBase = 10;
    ResetGeneralPrefs(*this);
    module.currentModule = 0;
    install.resourcePathFromIni = false;
    module.idleTasks = std::make_unique<CIdleList>(platform_.clock.get());
    module.anims = std::make_unique<CAnimList>(spriteHost);
    audio.animSound = std::make_unique<EngineAnimSound>(*this);
    module.anims->SetSound(audio.animSound.get());
    module.spots = std::make_unique<CSpotList>(spriteHost);
    display.statics = std::make_unique<StaticTable>();
    module.texts.clear();
    module.sprites = std::make_unique<CSpriteCache>(&spriteHost);
    CreateScanner();
    // A seed given on the command line makes a run repeatable; otherwise the clock seeds.
    if (calls.seed) calls.random.SetState(*calls.seed);
    else calls.random.Seed(platform_.clock->Milliseconds());
    display.spriteSource = [this](int number) -> SpritePicture* { return module.sprites ? module.sprites->GetSprite(number, 1) : nullptr; };
    install.shortCode = GetShortCode();
    install.exeDirectory = platform_.files->ProgramFolder();
    if (!FindResourceFolder()) {
        SetPointer(platform::CursorShape::Arrow);
        return;
    }
    display.dirtyList = std::make_unique<DirtyList>();
    LoadPreferences(*this);
    preferences.prefsLoaded = true;
    ChooseRunLanguage(*this);
    OpenSoundOutput();
    GetScreenSize(&display.screenWidth, &display.screenHeight);
    display.dirtyList->SetScreen(ScreenRect());
    CreateScreen();
    module.sprites->Init(CSpriteCache::kBuckets);
    display.statics->Resize(kStaticCapacity);
    AddTitleFontFile();
    display.dirtyList->RemoveAll();
    SetScannerHighlight(1);
    display.screenLocked = false;
    SetPointer(platform::CursorShape::Arrow);
}

void CVtrEngine::SetPointer(platform::CursorShape shape) {
    if (platform_.cursor) platform_.cursor->Set(shape);
}

void CVtrEngine::CreateScreen() {
    // Both palettes start as the title palette, item 0; without one they are black,
    // so that the surfaces can still be made.
    auto titlePalette = [this] {
        auto item = std::make_unique<PaletteItem>(0, &spriteHost, GetPaletteGamma(0));
        if (!item->Load()) {
            std::array<uint8_t, 768> black{};
            item->GetPalette().CreateFromBGR(black);
        }
        return item;
    };
    display.palette2 = titlePalette();
    display.palette = titlePalette();
    display.paletteNumber = display.wantedPaletteNumber = 0;
    display.workSurface->Create(display.screenWidth, display.screenHeight, &display.palette->GetPalette());
    display.backdropSurface->Create(display.screenWidth, display.screenHeight, &display.palette->GetPalette());
}

void CVtrEngine::ReleaseScreen() {
    display.workSurface->Destroy();
    display.backdropSurface->Destroy();
    if (display.dirtyList) display.dirtyList->RemoveAll();
    display.dirtyList.reset();
    display.palette.reset();
    display.palette2.reset();
}

void CVtrEngine::EngineStart() {
    ApplyStartupPrefs();
    running = true;
    OnStarting();
    EnterModule(GetHomeModule());
}

void CVtrEngine::EngineShutdown() {
    if (!running) return;
    if (!inAdultOptions) LeaveModule(false);
    running = false;
    display.screenLocked = true;
    if (input.scanner) input.scanner->SetScanning(false);
    NotifyHelperOnce();
    StopAllSounds();
    FreeAllSounds();
    display.backdrop.sprite = nullptr;
    if (display.statics) display.statics->RemoveAll();
    if (module.sprites) module.sprites->RemoveAll();
    CloseResourceFile(0);
    if (install.networkInstall) {
        if (install.downloadModule != -1) DeleteResourceCopy(*this, install.downloadModule);
        if (install.downloadState) DeleteResourceCopy(*this, GetHomeModule());
        DeleteResourceCopy(*this, 0);
    }
    ReleaseScreen();
    if (preferences.prefsLoaded) SavePreferences(*this);
    display.statics.reset();
    RemoveTitleFontFile();
    module.texts.clear();
    module.idleTasks.reset();
    module.anims.reset();
    audio.animSound.reset();
    module.spots.reset();
    module.sprites.reset();
    DestroyScanner();
}

// The title runs on without its font file: every text is then drawn in the
// default font, and the one line on standard error says why.
void CVtrEngine::AddTitleFontFile() {
    std::string path = platform::ResolveTitleFileName(install.resourcePath + std::string(kTitleFontFileName));
    if (platform_.fonts && platform_.fonts->AddFontFile(path)) {
        display.fontFilePath = path;
        return;
    }
    display.fontFilePath.clear();
    std::fprintf(stderr, "marbleknot: the font file %s is missing or damaged; texts use the default font\n",
                 path.c_str());
}

TextContext CVtrEngine::MakeTextContext() {
    return {platform_.fonts.get(), [this](Rgb colour, int first, int last) { return NearestColour(colour, first, last); }};
}

void CVtrEngine::RemoveTitleFontFile() {
    if (!display.fontFilePath.empty() && platform_.fonts) platform_.fonts->RemoveFontFile(display.fontFilePath);
    display.fontFilePath.clear();
}

int CVtrEngine::NearestColour(Rgb colour, int first, int last) const {
    if (!display.palette) return -1;
    // The item's own copy: fades leave the made palette animated to black.
    std::array<Rgb, 256> entries;
    for (size_t i = 0; i < entries.size(); ++i) entries[i] = display.palette->Stored()[i].Colour();
    return NearestColourIn(entries, colour, first, last);
}

int CVtrEngine::NearestColourOfCode(int code, int first, int last) const {
    return NearestColour(ColourOfCode(code), first, last);
}

