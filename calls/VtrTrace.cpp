// SPDX-License-Identifier: GPL-3.0-or-later
#include "calls/VtrTrace.h"

#include "engine/VtrEngine.h"
#include "platform/Platform.h"

void VtrSetTrace(TraceFile* trace) {
    if (theEngine) theEngine->calls.trace = trace;
}

// True only with an engine, a trace set on it and the file open; otherwise every write is dropped.
bool VtrTracing() { return theEngine && theEngine->calls.trace && theEngine->calls.trace->IsOpen(); }

void VtrTraceWrite(std::string_view line) {
    if (VtrTracing()) theEngine->calls.trace->WriteLine(line);
}

// Answers 0 when there is no engine.
uint32_t VtrTraceMilliseconds() { return theEngine ? theEngine->Platform().clock->Milliseconds() : 0; }
