// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Type tags of resource items ("SPR", "PAL", ...) packed into 32-bit codes, first
// character highest: a three-character tag gives (c0 << 16) | (c1 << 8) | c2, a
// four-character one (c0 << 24) | ... | c3. The directory is sorted by this code.

#include <cstdint>
#include <string>
#include <string_view>

// Code of a tag given as text; only the first four characters count.
constexpr uint32_t TagCode(std::string_view tag) {
    uint32_t code = 0;
    for (size_t i = 0; i < tag.size() && i < 4; ++i) code = (code << 8) | static_cast<uint8_t>(tag[i]);
    return code;
}

// Code of the four tag bytes as they stand in a directory entry.
constexpr uint32_t TagCodeFromBytes(uint8_t c0, uint8_t c1, uint8_t c2, uint8_t c3) {
    if (c3 == 0) return (uint32_t{c0} << 16) | (uint32_t{c1} << 8) | c2;
    return (uint32_t{c0} << 24) | (uint32_t{c1} << 16) | (uint32_t{c2} << 8) | c3;
}

// The tag's characters, three or four of them.
inline std::string TagText(uint32_t code) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        char c = static_cast<char>((code >> shift) & 0xFF);
        if (c != 0 || !text.empty()) text.push_back(c);
    }
    return text;
}

namespace tags {
inline constexpr uint32_t PAL = TagCode("PAL");
inline constexpr uint32_t PNT = TagCode("PNT");
inline constexpr uint32_t IN = TagCode("IN#");
inline constexpr uint32_t SND = TagCode("SND");
inline constexpr uint32_t SPR = TagCode("SPR");
inline constexpr uint32_t HT = TagCode("HT#");
inline constexpr uint32_t ANI = TagCode("ANI");
inline constexpr uint32_t SPT = TagCode("SPT");
inline constexpr uint32_t SP = TagCode("SP#");
inline constexpr uint32_t CUE = TagCode("CUE");
inline constexpr uint32_t IST = TagCode("IST");
inline constexpr uint32_t CAP = TagCode("CAP");
}  // namespace tags
