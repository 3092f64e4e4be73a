// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The guard around every call from the view or the main frame into the engine: an
// escaping failure locks the screen, is told in a message box (string 40001 for
// memory, 40011 otherwise) and becomes CVtrExceptionExit, which the run loop turns
// into the end of the program. An exit exception passes through untold: it is the
// program ending by choice (a cancelled media prompt).

#include <functional>

class CVtrEngine;

void Guarded(CVtrEngine& engine, const std::function<void()>& call);
