// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a running dialog uses of the program: the event queue it takes input from,
// the screen it draws on, the pointer, the font service, module 0's items (icons
// and the slider's thumb), and where the events that are not the dialog's own go
// (timer ticks, paints, focus changes keep the program alive underneath).

#include <functional>

#include "platform/display/Display.h"
#include "platform/events/Events.h"
#include "platform/fonts/Fonts.h"

class IResourceHost;
class CVtrEngine;

struct DialogServices {
    platform::IEventQueue& events;
    platform::IDisplay& display;
    platform::IFontService& fonts;
    platform::ICursor* cursor = nullptr;        // none: the pointer is left alone
    IResourceHost* resources = nullptr;         // none: no icons, a drawn thumb
    std::function<void(const platform::Event&)> dispatch;  // none: such events are dropped
    // The program's own record of a close request, when it keeps one: a close
    // request that ends the dialog is passed on by requestClose, and the dialog ends
    // as for a close request when closing answers true (a wait inside one of its
    // handlers took one). None: the request is passed on into the queue.
    std::function<void()> requestClose;
    std::function<bool()> closing;
};

// The engine's: its platform, its sprite host for module 0's items, its message
// dispatch and its close request. The engine must have a display and a font service.
DialogServices EngineDialogServices(CVtrEngine& engine);
