/*
 * Bundles the engine's platform parts and sprite host into dialog services whose callbacks call
 * back into the engine.
 */
#include "engine/VtrEngine.h"
#include "platform/Platform.h"
#include "shell/dialog/DialogServices.h"

DialogServices EngineDialogServices(CVtrEngine& engine) {
    platform::Platform& p = engine.Platform();
    DialogServices services{*p.events, *p.display, *p.fonts, p.cursor.get(), &engine.spriteHost, nullptr, nullptr,
                            nullptr};
    // Captures the engine by reference, so the services must not outlive it; messages are dropped
    // while dispatchMessage is unset.
    services.dispatch = [&engine](const platform::Event& event) {
        if (engine.dispatchMessage) engine.dispatchMessage(event);
    };
    services.requestClose = [&engine] { engine.RequestClose(); };
    services.closing = [&engine] { return engine.closeRequested; };
    return services;
}
