#pragma once
// The scanner's view of the engine: the platform clock, busy sections, the dirty
// list, flushing and the pointer.

#include <memory>

#include "sprites/scan/SwitchScan.h"

class CVtrEngine;

std::unique_ptr<IScanHost> MakeEngineScanHost(CVtrEngine& engine);
