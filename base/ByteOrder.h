// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Little-endian reading and writing: every file format of the title goes through
// these few helpers, never through structs laid over bytes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace le {

// Least significant byte first: the bytes 0x34, 0x12 at `at` give 0x1234. The caller must keep at
// + 1 inside the span.
inline uint16_t U16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
// Reads the unsigned value as two's complement: the bytes 0xFE, 0xFF give 0xFFFE, which is -2.
inline int16_t S16(std::span<const uint8_t> b, size_t at) { return static_cast<int16_t>(U16(b, at)); }
// Each byte is widened to 32 bits before its shift, so the top byte's shift by 24 is done in
// unsigned arithmetic and not in int.
inline uint32_t U32(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
inline int32_t S32(std::span<const uint8_t> b, size_t at) { return static_cast<int32_t>(U32(b, at)); }

inline void PutU16(std::span<uint8_t> b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
// Writes the low byte first. Each shift by 0, 8, 16 or 24 is truncated to one byte.
inline void PutU32(std::span<uint8_t> b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Grows the vector by two bytes. Unlike PutU16, it needs no room set aside beforehand.
inline void AppendU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void AppendS16(std::vector<uint8_t>& out, int16_t v) { AppendU16(out, static_cast<uint16_t>(v)); }
inline void AppendU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace le
