// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/FatalGuard.h"

#include <new>

#include "graphics/Exceptions.h"
#include "engine/Strings.h"
#include "engine/VtrEngine.h"
#include "platform/Platform.h"

namespace {

// The screen is locked before the message box so nothing is drawn behind it. The text is chosen by
// outOfMemory, and the exit exception thrown afterwards means this never returns.
[[noreturn]] void Fatal(CVtrEngine& engine, bool outOfMemory) {
    engine.display.screenLocked = true;
    engine.Platform().messageBox->Show(engine.GetTitleText(), outOfMemory ? kOutOfMemoryText : kInternalFailureText,
                                       platform::MbButtons::Ok, platform::MbIcon::Stop);
    throw CVtrExceptionExit();
}

}  // namespace

void Guarded(CVtrEngine& engine, const std::function<void()>& call) {
    // Handlers are tried in order, so the exit and memory cases come before the general
    // std::exception clause. An exception of any other type passes through untouched.
    try {
        call();
    } catch (const CVtrExceptionExit&) {
        throw;
    } catch (const CVtrExceptionMemory&) {
        Fatal(engine, true);
    } catch (const std::bad_alloc&) {
        Fatal(engine, true);
    } catch (const std::exception&) {
        // The framework's own exceptions and any other failure of the library.
        Fatal(engine, false);
    }
}
