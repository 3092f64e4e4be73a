// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/ResSource.h"

#include <cstring>

bool ResSource::Open(const std::string& path) {
    // Any earlier file or bytes are dropped first.
    Close();
    return file_.Open(path);
}

void ResSource::OpenBytes(std::span<const uint8_t> bytes) {
    Close();
    bytes_ = bytes;
    position_ = 0;
    inMemory_ = true;
}

bool ResSource::Close() {
    bytes_ = {};
    inMemory_ = false;
    // The file is closed even in memory mode, and its result is what Close returns.
    return file_.Close();
}

// Like a file, a position past the end may be set; only reading there fails.
bool ResSource::Seek(uint64_t offset) {
    if (!inMemory_) return file_.Seek(offset);
    // Any offset is accepted; Read checks the range.
    position_ = offset;
    return true;
}

std::optional<uint64_t> ResSource::SeekEnd() {
    if (!inMemory_) return file_.SeekEnd();
    position_ = bytes_.size();
    return position_;
}

bool ResSource::Read(void* buffer, size_t count) {
    if (!inMemory_) return file_.Read(buffer, count);
    if (count == 0) return true;
    // position_ is checked first so the subtraction cannot underflow; with 100 bytes, position 90
    // and count 20, 20 > 10 fails and nothing is copied.
    if (position_ > bytes_.size() || count > bytes_.size() - position_) return false;
    std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    return true;
}
