#pragma once
// The scanner's view of the engine: the platform clock, busy sections, the dirty
// list, flushing and the pointer.

#include <memory>

#include "sprites/SwitchScan.h"

class CVtrEngine;

std::unique_ptr<IScanHost> MakeEngineScanHost(CVtrEngine& engine);
