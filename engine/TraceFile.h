// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An open trace file: lines of text for people and tests that follow a session
// (marbleknot --trace FILE). The program opens it at start-up and gives it to the
// engine (its call state's trace); the activity writes through the calls of
// calls/VtrTrace.h, the engine's own parts (the scanner's spoken names)
// write here directly. Each line is written and flushed at once, so a session that
// ends abruptly keeps everything up to its last event.

#include <cstdio>
#include <string>
#include <string_view>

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
