// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title's texts are single bytes in the Windows ANSI code page (1252). This maps
// a byte to its Unicode character, for fonts indexed by Unicode. Bytes that the code
// page leaves undefined map to themselves (C1 controls), as Windows does.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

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

// The code page's byte for a Unicode character, or nullopt when it has none.
inline std::optional<uint8_t> UnicodeToCp1252(char32_t c) {
    for (int b = 0; b < 256; ++b) {
        if (Cp1252ToUnicode(uint8_t(b)) == c) return uint8_t(b);
    }
    return std::nullopt;
}

// UTF-8 text in the code page; nullopt when it is not valid UTF-8 or holds a
// character the code page lacks.
inline std::optional<std::string> Utf8ToCp1252(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        auto lead = uint8_t(text[i]);
        int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0 || i + size_t(extra) >= text.size() + (extra == 0)) return std::nullopt;
        char32_t c = extra == 0 ? lead : char32_t(lead & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k) {
            auto next = uint8_t(text[i + size_t(k)]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        auto byte = UnicodeToCp1252(c);
        if (!byte) return std::nullopt;
        out.push_back(char(*byte));
        i += size_t(extra) + 1;
    }
    return out;
}

// Code page text as UTF-8, for terminals and logs.
inline std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    for (char byte : text) {
        char32_t c = Cp1252ToUnicode(uint8_t(byte));
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace base
