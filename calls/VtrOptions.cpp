// SPDX-License-Identifier: GPL-3.0-or-later
#include "calls/VtrOptions.h"

#include "engine/Preferences.h"
#include "engine/VtrEngine.h"

// False while no engine exists; otherwise the stored "patterns" option.
bool VtrMarblePatterns() { return theEngine && StoredOptionOn(*theEngine, StoredOptionNamed("patterns")); }
