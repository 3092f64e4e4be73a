// SPDX-License-Identifier: GPL-3.0-or-later
#include "calls/VtrProgress.h"

#include "engine/Preferences.h"
#include "engine/VtrEngine.h"

// Null when no engine exists, as well as when the call state holds no recorder.
progress::IRecorder* VtrProgress() { return theEngine ? theEngine->calls.progress : nullptr; }

// False while no engine exists; otherwise the stored "remember-level" option.
bool VtrRememberLevel() {
    return theEngine && StoredOptionOn(*theEngine, StoredOptionNamed("remember-level"));
}
