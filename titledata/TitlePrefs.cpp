// SPDX-License-Identifier: GPL-3.0-or-later
#include "titledata/TitlePrefs.h"

#include "base/ByteOrder.h"

namespace titledata {

// Reads the two bytes at kPrintModeOffset as a signed value, so a stored bit pattern such as
// 0xFFFF comes back as -1.
int16_t TitlePrefs::PrintMode() const { return le::S16(bytes, kPrintModeOffset); }

// The cast keeps the bit pattern of a negative mode, so PrintMode reads the same value back.
void TitlePrefs::SetPrintMode(int16_t mode) { le::PutU16(bytes, kPrintModeOffset, static_cast<uint16_t>(mode)); }

uint16_t TitlePrefs::AccessWord() const { return le::U16(bytes, kAccessOffset); }

void TitlePrefs::SetAccessBit(uint16_t bit, bool on) {
    // This reads, changes and writes the whole word, so every bit other than `bit` keeps its
    // stored value: with the word 0x0005, clearing 0x0004 writes 0x0001.
    const uint16_t word = AccessWord();
    le::PutU16(bytes, kAccessOffset, static_cast<uint16_t>(on ? word | bit : word & ~bit));
}

std::string TitlePrefs::LanguageCode() const {
    std::string code;
    // Stops at the first NUL or after kLanguageSize bytes, so a code filling all eight bytes comes
    // back whole without a terminator.
    for (size_t i = kLanguageOffset; i < kLanguageOffset + kLanguageSize && bytes[i] != 0; ++i) {
        code.push_back(static_cast<char>(bytes[i]));
    }
    return code;
}

void TitlePrefs::SetLanguageCode(std::string_view code) {
    for (size_t i = 0; i < kLanguageSize; ++i) {
        // Longer codes are cut to kLanguageSize bytes and shorter ones are padded with NUL, so an
        // empty code clears the field and LanguageCode then returns "".
        bytes[kLanguageOffset + i] = i < code.size() ? static_cast<uint8_t>(code[i]) : 0;
    }
}

}  // namespace titledata
