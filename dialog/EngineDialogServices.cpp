// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog/DialogServices.h"
#include "engine/VtrEngine.h"
#include "platform/Platform.h"

// Builds the dialog services on the engine's platform (events, display, fonts, the cursor if there
// is one, and the sprite host). Dispatched events go to the engine's message handler when it is
// set, and close requests go to the engine's close flag.
DialogServices EngineDialogServices(CVtrEngine& engine) {
    platform::Platform& p = engine.Platform();
    DialogServices services{*p.events, *p.display, *p.fonts, p.cursor.get(), &engine.spriteHost, nullptr, nullptr,
                            nullptr};
    services.dispatch = [&engine](const platform::Event& event) {
        if (engine.dispatchMessage) engine.dispatchMessage(event);
    };
    services.requestClose = [&engine] { engine.RequestClose(); };
    services.closing = [&engine] { return engine.closeRequested; };
    return services;
}
