// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine the activity calls act on: the one the program made (theEngine).

#include "engine/VtrEngine.h"

inline CVtrEngine& Engine() { return *theEngine; }
