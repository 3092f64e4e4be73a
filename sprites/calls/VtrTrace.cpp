/*
 * Writes the session trace through the engine's call state; every call does nothing, or answers 0,
 * without an engine, and writing also needs the trace's file to be open.
 */
#include "sprites/calls/VtrTrace.h"

#include "engine/VtrEngine.h"
#include "platform/Platform.h"

TraceFile::~TraceFile() {
    if (file_) std::fclose(file_);
}

bool TraceFile::Open(const std::string& path) {
    // Reopening closes the earlier file first; on failure file_ is null and lines are dropped.
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void TraceFile::WriteLine(std::string_view line) {
    if (!file_) return;
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

void VtrSetTrace(TraceFile* trace) {
    if (theEngine) theEngine->calls.trace = trace;
}

bool VtrTracing() { return theEngine && theEngine->calls.trace && theEngine->calls.trace->IsOpen(); }

void VtrTraceWrite(std::string_view line) {
    if (VtrTracing()) theEngine->calls.trace->WriteLine(line);
}

uint32_t VtrTraceMilliseconds() { return theEngine ? theEngine->Platform().clock->Milliseconds() : 0; }
