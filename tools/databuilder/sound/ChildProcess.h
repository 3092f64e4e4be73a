// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a piece of work in a forked child and brings back the bytes it wrote.
// The synthesisers keep state from one sound to the next (pitch flutter, reverb
// tails): run in a child, each sound starts from the same fresh state, whatever
// was made before it.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace databuilder {

// In the child: `work` writes its result with `send` and answers 0, or answers a
// non-zero code for a failure. The parent gets the bytes, or std::runtime_error
// with describe(code) when the child failed (a crash counts as code -1).
std::string RunInChild(const std::function<int(const std::function<bool(std::span<const uint8_t>)>& send)>& work,
                       const std::function<std::string(int code)>& describe);

// Reading back what a child sent.
class ByteReader {
public:
    explicit ByteReader(const std::string& bytes) : bytes_(bytes) {}
    template <typename T>
    bool Read(T& out) {
        return ReadBytes(&out, sizeof out);
    }
    bool ReadBytes(void* out, size_t size);
    size_t Left() const { return bytes_.size() - at_; }

private:
    const std::string& bytes_;
    size_t at_ = 0;
};

template <typename T>
std::span<const uint8_t> BytesOf(const T& value) {
    return {reinterpret_cast<const uint8_t*>(&value), sizeof value};
}

}  // namespace databuilder
