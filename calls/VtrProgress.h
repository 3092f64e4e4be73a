// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The child's progress record, as the title gave it to the engine (its call
// state's progress), and the adult option that says whether the activity takes
// the sets' levels back from it.

#include "progress/Recorder.h"

// The recorder; null when the title keeps no record (a test's engine).
progress::IRecorder* VtrProgress();
// Whether "Remember each child's level" is on.
bool VtrRememberLevel();
