// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers shared by the tests: temporary folders and small resource files.

#include <cstdint>
#include <string>
#include <vector>

#include "resources/ResFileWriter.h"

namespace test {

// A fresh folder under the temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // The folder, ending in '/'.
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

// Bytes 0, 1, 2, ... (mod 256), so that a read shows where it came from.
std::vector<uint8_t> Pattern(size_t size, uint8_t start = 0);

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);

// How often what occurs in text (a program's output: a message, a prompt).
size_t Occurrences(const std::string& text, const std::string& what);

}  // namespace test
