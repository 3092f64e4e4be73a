// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scanner's view of the engine: the platform clock, busy sections, the dirty
// list, flushing and the pointer; for auditory scanning the "Speak each choice"
// preference, the engine's sounds (names are module-relative sound numbers, played
// as the activity's sounds are) and the trace's "scan-name" event.

#include <memory>

#include "sprites/scan/SwitchScan.h"

class CVtrEngine;

std::unique_ptr<IScanHost> MakeEngineScanHost(CVtrEngine& engine);

// The adult's scanning settings as the preferences hold them now.
ScanSettings StoredScanSettings(CVtrEngine& engine);
