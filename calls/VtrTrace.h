// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The trace the activity writes for people and tests that follow a session: lines
// of text appended to a file the program opened at start-up (--trace FILE) and gave
// the engine (its call state's trace). With no trace every call here is a pointer test.

#include <cstdint>
#include <string_view>

#include "engine/TraceFile.h"

// The trace the calls below write to; null writes nothing (the caller keeps the file).
void VtrSetTrace(TraceFile* trace);
bool VtrTracing();
void VtrTraceWrite(std::string_view line);
// The engine clock in milliseconds, for the lines' time stamps.
uint32_t VtrTraceMilliseconds();
