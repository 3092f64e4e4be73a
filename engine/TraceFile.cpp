// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/TraceFile.h"

TraceFile::~TraceFile() {
    if (file_) std::fclose(file_);
}

bool TraceFile::Open(const std::string& path) {
    // Opening again closes the previous file first, so at most one is held.
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void TraceFile::WriteLine(std::string_view line) {
    // Lines written while no file is open are dropped.
    if (!file_) return;
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}
