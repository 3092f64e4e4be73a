// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Module 4, the Marbleknot activity: its handler table and the plain routines the
// engine calls (handlers, the hot spots' click routine, the idle task), all
// forwarding to the one WalkGame that lives from Enter to Leave.

#include "engine/ModuleHandlers.h"

class WalkGame;

// The activity's table: CheckData, Enter, Run, Tick, KeyDown, SpriteClicked, Leave
// and AnimCallback.
const ModuleHandlers& ActivityHandlers();

// The game while the module runs, else null.
WalkGame* RunningWalkGame();

// The routines handed to the engine.
void ActivityHotSpot(int number);
void ActivityIdlePrompt();
