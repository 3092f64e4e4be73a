// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MainFrame.h"

#include <cctype>
#include <string>

#include "engine/VtrEngine.h"
#include "graphics/DibG.h"
#include "platform/Platform.h"
#include "platform/events/Keys.h"
#include "shell/FatalGuard.h"
#include "shell/MarginTile.h"

namespace {

// The registry key under which SourcesAllow reads a value named after the feature.
constexpr const char* kQuorinKey = "Software\\Quorin";

// The comparison ignores case: "off" and "Off" count. An empty value or " off" with a space does
// not.
bool IsOff(const std::string& value) {
    std::string upper;
    for (char c : value) upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return upper == "OFF";
}

}  // namespace

// Any one source can turn the feature off. The registry counts only when the value exists; the
// profile defaults to "ON", so a missing entry allows. Either spelling of the switch also turns it
// off.
bool CMainFrame::SourcesAllow(CVtrEngine& engine, const char* name, const char* upperSwitch,
                              const char* lowerSwitch) {
    platform::ISettings& settings = *engine.Platform().settings;
    if (auto value = settings.ReadRegistry(kQuorinKey, name, 260); value && IsOff(*value)) return false;
    if (IsOff(settings.ReadProfile("QUORIN.INI", "COMMON", name, "ON", 260))) return false;
    return !engine.HasSwitch(upperSwitch) && !engine.HasSwitch(lowerSwitch);
}

CMainFrame::CMainFrame(CVtrEngine& engine, FrameOptions options)
    : engine_(engine), options_(options), view_(engine) {
    restoreModeOnDeactivate = 1;
    // The fast route does not exist here; its settings are still read, and an 8-bit
    // display of one plane is what the emulated display reports.
    useFastDib = SourcesAllow(engine, "WING", "/W", "/w") && engine.Platform().display &&
                 engine.Platform().display->BitsPerPixel() == 8;
    // The drawing layer gets the display and the profiling message before the beep below is
    // attached.
    CDibG::StaticInit(engine.Platform().display.get(), kProfileMessage, !useFastDib, 0);
    // StaticExit below takes the beep away again before the engine can go.
    CDibG::State().warningBeep = [&engine] { engine.audio.sound.Beep(); };
}

CMainFrame::~CMainFrame() {
    try {
        // OnClose has already destroyed the view when closed_ is set, so it is not destroyed
        // twice; a destructor must not let an exception out.
        if (!closed_) view_.OnDestroy();
    } catch (const std::exception&) {
        // The program is ending; the guard has told the user already.
    }
    CDibG::StaticExit();
}

bool CMainFrame::SwitchingAllowed() {
    // A windowed frame never switches the display mode, whatever the settings say.
    return !options_.windowed && SourcesAllow(engine_, "AUTORESIZE", "/R", "/r");
}

bool CMainFrame::Create() {
    platform::IMainWindow& window = *engine_.Platform().mainWindow;
    using platform::ViewPlacement;
    // --windowed wins. Otherwise AUTORESIZE, "/R" or "/r" decides between scaled and centred full
    // screen.
    ViewPlacement placement = options_.windowed       ? ViewPlacement::Window
                              : SwitchingAllowed()     ? ViewPlacement::ScaledFullScreen
                                                       : ViewPlacement::CentredFullScreen;
    window.Open(engine_.captionText, placement);
    window.SetMarginTile(MarginTile());
    if (!view_.OnCreate()) return false;
    view_.OnFirstShow();
    // The first paint starts the title.
    engine_.Platform().events->Post(platform::Event{platform::EventType::Paint});
    return true;
}

uint32_t CMainFrame::TranslateAccelerator(const platform::Event& event) {
    if (event.type != platform::EventType::KeyDown) return 0;
    platform::IEventQueue& events = *engine_.Platform().events;
    // Only Ctrl held without Alt; keys are compared with the upper-case letters. Ctrl+D answers a
    // command that OnCommand ignores, so the key never reaches the view.
    if (!events.IsKeyHeld(platform::vk::Control) || events.IsKeyHeld(platform::vk::Menu)) return 0;
    if (event.key == 'X') return kCommandExit;
    if (event.key == 'D') return kCommandNothing;
    return 0;
}

void CMainFrame::Dispatch(const platform::Event& event) {
    if (closed_) return;
    // A Close that arrives inside another message's handler is only remembered, so the running
    // handler is not destroyed under itself.
    if (event.type == platform::EventType::Close && dispatchDepth_ > 0) {
        engine_.RequestClose();
        return;
    }
    ++dispatchDepth_;
    try {
        Route(event);
    } catch (...) {
        --dispatchDepth_;
        throw;
    }
    --dispatchDepth_;
    // Quit, or a close request that came while this message's handler ran.
    if (dispatchDepth_ == 0 && engine_.closeRequested) OnClose();
}

void CMainFrame::Route(const platform::Event& event) {
    using platform::EventType;
    if (uint32_t command = TranslateAccelerator(event)) {
        OnCommand(command);
        return;
    }
    switch (event.type) {
        case EventType::Timer: view_.OnTimer(); break;
        case EventType::Paint: view_.OnPaint(); break;
        case EventType::KeyDown: view_.OnKeyDown(event.key); break;
        case EventType::KeyUp: view_.OnKeyUp(event.key); break;
        case EventType::MouseUp: view_.OnLeftButtonUp(); break;
        case EventType::RightDown: view_.OnRightButton(true); break;
        case EventType::RightUp: view_.OnRightButton(false); break;
        case EventType::MouseDown:
        case EventType::MouseDoubleClick: {
            // The view is a fixed 640x480 area at the origin. A press at (700, 10) falls outside
            // it and goes to OnFrameClick.
            Rect viewArea{0, 0, 640, 480};
            if (viewArea.Contains(event.point)) view_.OnLeftButton(event.point);
            else OnFrameClick();
            break;
        }
        case EventType::MouseMove: view_.OnSetCursor(); break;
        case EventType::Activate: OnActivateApp(event.active); break;
        case EventType::Command: OnCommand(event.key); break;
        case EventType::Close: OnClose(); break;
        default: break;
    }
}

// Only Exit acts. It posts Close to this program's queue and, when a window with the launcher's
// caption is found, posts the launcher command to it too.
void CMainFrame::OnCommand(uint32_t command) {
    if (command != kCommandExit) return;
    platform::Platform& platform = engine_.Platform();
    platform.events->Post(platform::Event{platform::EventType::Close});
    if (platform.windows) {
        if (platform::WindowId launcher = platform.windows->FindByCaption(kLauncherCaption)) {
            platform.windows->Post(launcher, kCommandMessage, kLauncherCommand, 0);
        }
    }
}

void CMainFrame::OnActivateApp(bool active) {
    Guarded(engine_, [this, active] {
        // Becoming active while the title runs repaints the whole view, since nullptr invalidates
        // everything.
        if (active && engine_.running) engine_.Invalidate(nullptr);
        engine_.ActivateSound(active);
        if (options_.windowed) return;
        platform::IMainWindow& window = *engine_.Platform().mainWindow;
        // Becoming active (when allowed) switches to 640x480. Otherwise the mode is restored while
        // restoreModeOnDeactivate is nonzero; a zero flag skips one restore and is set back to 1.
        bool switchMode = active && SwitchingAllowed();
        if (switchMode) {
            window.ChangeDisplayMode(640, 480);
        } else if (restoreModeOnDeactivate) {
            window.ChangeDisplayMode(0, 0);
        } else {
            restoreModeOnDeactivate = 1;
        }
    });
}

void CMainFrame::OnFrameClick() {
    Guarded(engine_, [this] {
        // A switch press counts only when the engine is not busy and scanning is on.
        if (engine_.input.busyDepth == 0 && engine_.ScanningOn()) engine_.SwitchDown(1);
    });
}

void CMainFrame::OnClose() {
    if (closed_) return;
    // Set before OnDestroy so that Dispatch ignores every later message and the destructor does
    // not destroy the view again.
    closed_ = true;
    view_.OnDestroy();
}
