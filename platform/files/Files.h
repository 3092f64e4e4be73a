// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plain file access for the engine: random-access reading of binary files, the
// program's own folder, and the lookup rule for the title's own file names.
// Any thread may use these, one object per thread.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// A file opened for binary reading. All reads are all-or-nothing.
class BinaryFile {
public:
    BinaryFile() = default;
    ~BinaryFile() { Close(); }
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;
    BinaryFile(BinaryFile&& other) noexcept : file_(other.file_) { other.file_ = nullptr; }
    BinaryFile& operator=(BinaryFile&& other) noexcept;

    bool Open(const std::string& path);
    bool Close();
    bool IsOpen() const { return file_ != nullptr; }
    bool Seek(uint64_t offset);
    // Length in bytes; leaves the position at the end of the file.
    std::optional<uint64_t> SeekEnd();
    // True only when exactly count bytes were read.
    bool Read(void* buffer, size_t count);

private:
    std::FILE* file_ = nullptr;
};

// The title's own files may come from a CD copied in upper case: the exact name is
// used when it exists, else a case-insensitive match of the last component in the
// same folder, else the exact name again (so the caller's error names it).
std::string ResolveTitleFileName(const std::string& path);

// Folder of the running program, ending in '/'.
std::string ExecutableDirectory();

bool FileExists(const std::string& path);
// Whether anything at all (a file, a folder, a pipe) is at path.
bool PathExists(const std::string& path);

// Whole-file helpers for tools and tests; false or nullopt when the file cannot be
// read or written completely.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path);
bool WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes);
// Writes a temporary file in the same folder and renames it over path, so the file
// is either the old one or the new one, never half-written. Keeps the old file's
// permission bits (plus the owner's write bit) when it existed.
bool ReplaceFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace platform
