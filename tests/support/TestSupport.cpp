// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TestSupport.h"

#include <stdlib.h>

#include <stdexcept>
#include <cstdlib>
#include <filesystem>

#include "platform/files/Files.h"

namespace test {

TempDir::TempDir() {
    // An unset or empty TMPDIR falls back to /tmp.
    const char* base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/mktest.XXXXXX";
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable, NUL-terminated copy
    // rather than the string's own storage.
    std::vector<char> buffer(templ.begin(), templ.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
    // The trailing slash lets callers append a bare file name, as File does.
    path_ = std::string(buffer.data()) + "/";
}

TempDir::~TempDir() {
    // Removal errors go into ignored instead of being thrown.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::vector<uint8_t> Pattern(size_t size, uint8_t start) {
    std::vector<uint8_t> bytes(size);
    // The cast wraps the sum modulo 256: start 250 at i 10 gives 4.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(start + i);
    return bytes;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (!platform::WriteWholeFile(path, bytes)) throw std::runtime_error("cannot write " + path);
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    auto bytes = platform::ReadWholeFile(path);
    if (!bytes) throw std::runtime_error("cannot read " + path);
    return *bytes;
}

size_t Occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    // Searching again from at + 1 counts overlapping matches: "aa" occurs twice in "aaa". An empty
    // what is found at every position, giving text.size() + 1.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace test
