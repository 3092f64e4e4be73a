#pragma once
// The trace the activity writes for people and tests that follow a session: lines
// of text appended to a file the program opened at start-up (--trace FILE) and gave
// the engine (its call state's trace). With no trace every call here is a pointer test.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// An open trace file. Each line is written and flushed at once, so a session that
// ends abruptly keeps everything up to its last event.
class TraceFile {
public:
    TraceFile() = default;
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // Creates or empties the file; false when it cannot be written.
    bool Open(const std::string& path);
    void WriteLine(std::string_view line);
    bool IsOpen() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
};

// The trace the calls below write to; null writes nothing (the caller keeps the file).
void VtrSetTrace(TraceFile* trace);
bool VtrTracing();
void VtrTraceWrite(std::string_view line);
// The engine clock in milliseconds, for the lines' time stamps.
uint32_t VtrTraceMilliseconds();
