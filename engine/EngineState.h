// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's state, grouped by what it serves: the screen, input, the running
// module, the preferences, sound and the installation. CVtrEngine holds one of
// each (theEngine->module.currentModule, theEngine->display.workSurface, ...).
// The object lists are owned here and made by EngineInit; their types are only
// declared, so that a reader of the engine does not compile every subsystem.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/CornerButton.h"
#include "engine/OptionsHold.h"
#include "graphics/Static.h"
#include "resources/OptionText.h"
#include "resources/PrefsFormat.h"
#include "resources/ResMgr.h"
#include "sound/SoundManager.h"
#include "text/TextDefaults.h"

class CAnimList;
class CDibG;
class CIdleList;
class CSpotList;
class CSpriteCache;
class CSwitchScan;
class CText;
class DirtyList;
class IAnimSound;
class IScanHost;
class PaletteItem;
struct ModuleHandlers;

inline constexpr int kModuleCount = 10;
inline constexpr int kPathCapacity = 260;
inline constexpr int kStaticCapacity = 100;

// The screen: the surfaces scenes are composed into, the palettes, the backdrop
// and further statics, the dirty rectangles, and what text objects draw with.
struct EngineDisplay {
    // Out of line: the owned objects' types are complete only there.
    explicit EngineDisplay(IStaticHost* staticHost);
    ~EngineDisplay();

    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    // Held through pointers so that the engine's readers need not see the
    // surface class; never null.
    std::unique_ptr<CDibG> workSurface;
    std::unique_ptr<CDibG> backdropSurface;
    // Resource number of the current scene backdrop (module x 1000).
    int32_t sceneBase = 0;
    CVtrStatic backdrop;
    std::unique_ptr<PaletteItem> palette2;
    std::unique_ptr<PaletteItem> palette;  // the one in use
    int32_t paletteNumber = 0;
    int32_t wantedPaletteNumber = 0;
    std::unique_ptr<StaticTable> statics;
    // Top-left corner of the current scene inside the screen.
    int16_t originX = 0;
    int16_t originY = 0;
    std::unique_ptr<DirtyList> dirtyList;
    // While set, composition is skipped.
    bool screenLocked = true;
    // Palette index added to both sides of every animation colour remap pair.
    int32_t remapBase = 10;
    // Font, colours and style of the next text object.
    TextDefaults textDefaults;
    // The title's font file as added for this run; empty when it could not be.
    std::string fontFilePath;
    // Where static pictures and buttons get sprites by number: the sprite cache's
    // GetSprite(number, load) once sprites exist; none gives no picture.
    std::function<SpritePicture*(int number)> spriteSource;
};

// What takes the child's clicks, keys and switch presses besides the module's
// own objects: the corner buttons, busy sections and the switch scanner.
struct EngineInput {
    CornerButton backButton;
    CornerButton extraButton;
    CornerButton printButton;
    // Nested busy sections; input is ignored while it is not 0.
    int32_t busyDepth = 0;
    // Set by the activity to go back at the end of the next frame step.
    bool backRequested = false;
    std::unique_ptr<IScanHost> scanHost;
    std::unique_ptr<CSwitchScan> scanner;
    // The classroom lock: no way out but the adult options' Exit, and those only
    // after the held chord.
    bool kiosk = false;
    OptionsHold optionsHold;
    // Where the pointer was last seen on the view: the hold's ring stands there.
    Point pointer{320, 240};
};

// The running module: its number and handlers, the sprite cache and the objects
// made for it, which leaving it deletes.
struct ModuleState {
    int32_t currentModule = 0;
    int32_t previousModule = 0;
    const ModuleHandlers* handlers = nullptr;
    std::unique_ptr<CSpriteCache> sprites;
    // Text objects in creation order.
    std::vector<std::unique_ptr<CText>> texts;
    std::unique_ptr<CAnimList> anims;
    std::unique_ptr<CSpotList> spots;
    std::unique_ptr<CIdleList> idleTasks;
    // Engine tick at which the module's Tick handler last ran.
    uint32_t lastTick = 0;
    // Re-entrance guards: the Enter handler, LeaveModule, the Tick handler.
    bool inEnter = false;
    bool leaving = false;
    bool inTick = false;
    // The modules whose data the module's CheckData handler has passed: the data
    // do not change while the program runs, so each is checked (and any damage
    // told) once.
    std::array<bool, kModuleCount> dataChecked{};
};

// The general preferences and the adult options dialog's working copy.
struct EnginePreferences {
    GeneralPrefs prefs;
    GeneralPrefs prefsCopy;
    // Set once EngineInit has loaded the stored preferences; until then there is
    // nothing of the user's to save, and saving would overwrite the stored file
    // with the defaults.
    bool prefsLoaded = false;
    // A network user and preference folder are known.
    bool networkPrefs = false;
    // Options given for this run only (`--option NAME=VALUE`): put over what the
    // file holds at every load, and what the file held under each is what a save
    // writes for it, until the adult saves the options (which drops them).
    std::vector<OptionSetting> runOptions;
    std::vector<int32_t> beneathRunOptions;  // one for each of runOptions
    // The first runOptions are the classroom lock's: the adult's save keeps them.
    size_t lockedRunOptions = 0;
};

// The sound manager and what animation instructions play sounds through (set
// with the animation list).
struct EngineAudio {
    EngineAudio(ISoundHost& host, SoundMixer& mixer, const MixerServices& services);
    ~EngineAudio();

    std::unique_ptr<IAnimSound> animSound;
    SoundManager sound;
};

// What start-up found out about the installation (the resource folder, a
// network installation and what was copied from it, the child desktop).
struct EngineInstall {
    std::string exeDirectory;
    std::string shortCode;
    std::string resourcePath;
    bool resourcePathFromIni = false;
    bool networkInstall = false;
    std::string networkPath;
    int32_t downloadState = 0;
    int16_t downloadModule = -1;
    bool desktopSwapFound = false;
    std::string desktopSwapPath;
    // The language the run was asked for ("--language CODE"; "" when not asked),
    // and the one chosen (engine/RunLanguage.h): its file stands in front of each
    // module's file that has one.
    std::string languageAsked;
    std::string language = "en";
};
