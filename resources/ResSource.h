// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a resource file's bytes come from: a file opened by path, or bytes in
// memory (a file already read whole, a test's or a fuzzer's input). Both are read
// the same way, seek and then an all-or-nothing read, so the directory parsing
// and item reading above them are one code for either.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/files/Files.h"

class ResSource {
public:
    bool Open(const std::string& path);
    // The bytes are not copied: the caller keeps them until Close (or the next Open).
    void OpenBytes(std::span<const uint8_t> bytes);
    bool Close();
    bool Seek(uint64_t offset);
    // Length in bytes; leaves the position at the end.
    std::optional<uint64_t> SeekEnd();
    // True only when exactly count bytes were read.
    bool Read(void* buffer, size_t count);

private:
    platform::BinaryFile file_;
    std::span<const uint8_t> bytes_;
    uint64_t position_ = 0;
    bool inMemory_ = false;
};
