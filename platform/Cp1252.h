#pragma once
// The title's texts are single bytes in the Windows ANSI code page (1252). This maps
// a byte to its Unicode character, for fonts indexed by Unicode. Bytes that the code
// page leaves undefined map to themselves (C1 controls), as Windows does.

#include <array>
#include <cstdint>

namespace platform {

inline char32_t Cp1252ToUnicode(uint8_t byte) {
    static constexpr std::array<char16_t, 32> kHigh{
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
    };
    if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
    return byte;
}

// True for the bytes the code page leaves without a character.
inline bool Cp1252Undefined(uint8_t byte) {
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

}  // namespace platform
