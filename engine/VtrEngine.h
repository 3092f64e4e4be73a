// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one engine object. CVtrEngine is the framework's abstract engine: it owns the
// per-module resource files and the run-time state of the running module;
// CMarbleknotTitle (shell/) answers the title's own questions. The engine, the
// activity call interface and the shell reach it through theEngine, which the
// constructor sets; the layers below get the narrow hosts it makes (spriteHost,
// soundHost, the scan host and the animations' sound calls).

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "base/Types.h"
#include "engine/CallState.h"
#include "engine/EngineSoundHost.h"
#include "engine/EngineSpriteHost.h"
#include "engine/EngineState.h"
#include "platform/windows/Windows.h"
#include "resources/ResidentItemList.h"

namespace platform {
enum class CursorShape;
struct Event;
struct Platform;
}  // namespace platform
class CaptionBand;
class EngineCaptionHost;
class IMediaGuard;
struct TextContext;

class CVtrEngine;
extern CVtrEngine* theEngine;

class CVtrEngine {
public:
    // The platform must outlive the engine. commandLine is the program's arguments
    // joined by blanks; switches are found in it as case-sensitive substrings.
    CVtrEngine(platform::Platform& platform, std::string commandLine);
    virtual ~CVtrEngine();
    CVtrEngine(const CVtrEngine&) = delete;
    CVtrEngine& operator=(const CVtrEngine&) = delete;

    // The title interface: what the framework asks of the title.
    virtual std::string GetShortCode() = 0;
    virtual std::string GetTitleText() = 0;
    virtual std::string GetVersionText() = 0;
    virtual void ApplyStartupPrefs() = 0;
    virtual void NotifyHelperOnce() = 0;
    virtual const ModuleHandlers* GetModuleHandlers(int module) = 0;
    virtual void Quit() = 0;
    virtual int16_t RunAdultOptions() = 0;
    virtual int32_t GetHomeModule() { return 1; }
    virtual void OnStarting() {}
    virtual void* GetTitlePrefs(size_t* /*size*/) { return nullptr; }
    virtual void OnPrefsDefaulted() {}
    // The title block was read from the preference file into GetTitlePrefs: the
    // title keeps its values in their ranges, as the general part's are.
    virtual void OnTitlePrefsLoaded() {}
    virtual Rgb GetBackgroundColour();
    virtual int16_t GetIntroRepeatCount() { return 1; }
    virtual int16_t GetMixerRate() { return 11025; }
    virtual int32_t GetLegacyMixBufferSize() { return 1750; }
    virtual const char* GetGradeCode() { return nullptr; }
    virtual CResMgr* GetResMgr(int number);
    virtual double GetPaletteGamma(int /*palette*/) { return 1.8; }
    virtual void GetScreenSize(int32_t* width, int32_t* height) = 0;

    // Life of the engine.
    void EngineInit();
    void EngineStart();
    void EngineShutdown();

    // Screen: composition, palettes, backdrop (graphics/).
    void Invalidate(const Rect* r = nullptr);
    void Flush(int16_t transition);
    // rects: none recomposes the whole screen.
    void Compose(const DirtyList* rects, int16_t transition);
    int Transition(const CDibG& surface, int16_t code);
    bool SetScenePalette(int number, bool recreate);
    void ShowBackdrop(int number);
    void DrawStatics(CDibG& surface, bool privateBackground);
    bool ClickStatics(Point point, bool near);
    // Nearest entry of palette in first..last to a colour or a colour code; -1 when none.
    int NearestColour(Rgb colour, int first, int last) const;
    int NearestColourOfCode(int code, int first, int last) const;
    // What text objects draw with: the platform's fonts and the engine's palette.
    TextContext MakeTextContext();
    // The time base of animation, speech, fades and waits: 1/60 s.
    uint32_t EngineTicks();
    Rect ScreenRect() const { return {0, 0, display.screenWidth, display.screenHeight}; }

    // Resources.
    int ResolveResId(int number);
    bool OpenResourceFile(int module, bool ask);
    void CloseResourceFile(int module);
    // The media check and retry prompt of start-up; null restores "present, give up".
    void SetMediaGuard(IMediaGuard* guard);

    bool HasSwitch(const char* text) const { return commandLine.find(text) != std::string::npos; }
    bool LegacyHost() const { return IsLegacyHost(platformVersion); }
    static bool IsLegacyHost(uint32_t versionWord) {
        return (versionWord & 0x80000000u) != 0 && (versionWord & 0xFFu) < 4;
    }

    platform::Platform& Platform() { return platform_; }

    // Sound (engine/SoundCalls.cpp). Numbers below 1000 are module-relative; a
    // negative number plays backwards. Voices are 1..8; the play calls answer the
    // voice used, -1 when sound is off.
    int ResolveSoundNumber(int number);
    void OpenSoundOutput();
    int PlaySound(int number);
    int PlaySoundOnVoice(int number, int voice);
    void PreloadSound(int number);
    bool IsSoundPlaying(int voice);  // -1: any voice
    void StopSound(int voice);       // -1: all voices
    void StopAllSounds();
    void FreeAllSounds();
    void PlaySoundAndWait(int absoluteNumber, int percent);
    bool OutputHasVolumeControl();
    // The sound manager's service call, from frame steps and animation steps.
    void ServiceSound();
    // The application lost (false) or regained (true) the foreground.
    void ActivateSound(bool active);
    // Module entry: wait, handling no message, until no sound plays; queue the
    // intro sound 990 on voice 1.
    void WaitForSoundsSilently();
    void QueueIntroSound(int module);
    VolumeSetting SoundVolumePreference();
    std::string SoundPrefsFolder();
    // What entering a module plays before its scene: sound 991 (waited for), then
    // sound 990 queued `times` times on voice 1, either before the scene is set up
    // or, on the legacy host, after it has faded in.
    struct IntroPlan {
        bool play991 = false;
        bool queueBeforeScene = false;
        bool queueAfterFade = false;
        int times = 0;
    };
    IntroPlan PlanIntro(int module);

    // Module runner: module-relative numbers are ResolveResId above.
    void EnterModule(int module);
    void LeaveModule(bool wait);
    void GoBack();

    // Frame loop and input dispatch.
    void FrameStep();
    void RunTickHandler();
    // One pass of a waiting loop is over: give the machine a millisecond, so a
    // wait does not keep a processor core busy.
    void Rest();
    void AnimateAndFlush();
    void HandleKey(uint32_t key);
    void HandleClick(Point point);
    // The other edges of the switches while scanning: a key let go, the left button
    // up, the right button down and up (the second switch of two-switch scanning).
    void HandleKeyUp(uint32_t key);
    void HandleMouseUp();
    void HandleRightButton(bool down);
    // Busy sections: input is ignored inside; the end of each discards pending input.
    void BeginBusy();
    void EndBusy();
    void SetPointer(platform::CursorShape shape);
    bool KeyHeld(uint32_t key);

    // The object lists and the scanner as the module runner and the frame loop use
    // them (engine/ObjectHooks.cpp); each is safe while its object is not made.
    void AdvanceAnimations();                             // animation list
    bool AnimationsFinished();
    bool ClickAnimations(Point point, bool near);
    void EmptyAnimations();
    void LoadSpots(int baseNumber);                       // hot spots
    bool ClickSpots(Point point);
    void EmptySpots();
    void RunIdleTasks();                                  // idle tasks
    void EmptyIdleTasks();
    bool ClickTexts(Point point);                         // text objects
    void DeleteTexts();
    bool ScanningOn();                                    // switch scanner
    void ScannerTick(uint32_t ticks);
    void SwitchPress();
    // Switch 1 or 2 down or up while scanning (the scanner decides when a press counts).
    void SwitchDown(int which);
    void SwitchUp(int which);
    // Which switch a key is: 1, 2 (with two switches) or 0.
    int SwitchOf(uint32_t key);
    void ToggleScanning();
    void AdjustScanInterval(int delta);
    void SetScannerHighlight(int spriteNumber);
    void ClearScannerHighlight();
    void RemoveScanTargets();
    void ApplyScanOptions();                              // from the general preferences
    void CreateScanner();
    void DestroyScanner();
    void ResetCallDefaults();                             // activity call interface

    // The shell's dispatch of a window message that an engine loop took from the
    // queue (close request, focus, activation).
    std::function<void(const platform::Event&)> dispatchMessage;

    // Item memory budget; created before the resource files, gone after them.
    ResidentItemList residentItems;
    // One resource manager per module number; entry m serves resource numbers
    // m x 1000 to m x 1000 + 999. Everything below may hold items of them.
    std::array<CResMgr, kModuleCount> moduleFiles;
    // What the sound manager asks of the engine; made before it.
    EngineSoundHost soundHost{*this};
    // What loaded items, sprites, animations, spots, scan targets and statics ask of
    // the engine; every list the engine makes gets it.
    EngineSpriteHost spriteHost{*this};
    // The activity call interface's state: its random generator and frame delay.
    CallState calls;
    // The caption band (engine/CaptionBand.h) and what it asks of the engine; the
    // sound host passes it every start and stop, so it outlives the sound manager.
    // Made by the constructor; never null.
    std::unique_ptr<EngineCaptionHost> captionHost;
    std::unique_ptr<CaptionBand> captions;
    // Told of each caption put up: the sound's absolute number and its words (the
    // shell writes them to the trace).
    std::function<void(int number, const std::string& text)> captionShown;

    // The engine's state, by what it serves (engine/EngineState.h). Destroyed
    // from the bottom up: sound first, then the scanner, the module's objects and
    // the screen they were drawn on.
    EngineInstall install;
    EnginePreferences preferences;
    EngineDisplay display{&spriteHost};
    ModuleState module;
    EngineInput input;
    EngineAudio audio;

    // Life of the engine and of the title.
    bool running = false;
    // Set while the adult options dialog is open, and from the moment it chose to
    // quit; the compositor draws nothing while it is set.
    bool inAdultOptions = false;
    uint32_t platformVersion = 0;
    std::string captionText;
    platform::WindowId helperWindow = 0;  // 0: none
    bool helperNotified = false;
    bool helperQuitFlag = false;
    std::string commandLine;
    // The program is to close: set by Quit, and by RequestClose when a close request
    // came while a handler of the module was running. While it is set the engine's
    // waits end early (VtrWait, the intro, speech, play-and-wait), no sound starts and
    // no module code starts anew (Tick, idle tasks, the scanner, Run); the shell
    // closes the main window once the handler running has returned.
    bool closeRequested = false;
    // A close request (the window's close button, SIGTERM) taken from the queue by a
    // loop inside a handler: closing there would pull the module from under the
    // handler, so it is remembered and the sounds stop (a wait for them ends at once).
    void RequestClose();

protected:
    // Start-up's search for the resource folder; false ends EngineInit.
    virtual bool FindResourceFolder();
    void AddTitleFontFile();
    void RemoveTitleFontFile();

private:
    // Ticks of the fade out of a scene and of the fade in of the next.
    static constexpr int kFadeTicks = 20;
    // How a failed open of a module's file is answered: never; with the box that
    // offers to try again; or with that box only when something is there to try
    // (a file that is not there at all is not among the title's files).
    enum class AskAgain { Never, Always, UnlessNotFound };
    bool OpenModuleFile(int module, AskAgain ask);
    // Module runner steps.
    // Asks the module's CheckData handler, on the module's first entry with its
    // file open, whether its data let it run.
    bool ModuleDataUsable(int module);
    void PlaceScene(int module);
    void PlaceCornerButtons(bool home);
    void WaitForIntro();
    void RunAdultOptionsFromKey();
    // Palettes and surfaces of the screen, made by EngineInit and released at shutdown.
    void CreateScreen();
    void ReleaseScreen();
    platform::Platform& platform_;
};
