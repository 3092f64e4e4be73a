// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/PrefsFormat.h"

#include <cstring>

#include "base/ByteOrder.h"

namespace {

// Field offsets of the general part.
enum : size_t {
    // Each 32-bit field takes four bytes; the 16-bit fields at 4, 28 and 44 leave two unused bytes
    // after them. Printer mode fills 56..203 (148 bytes), the driver 204..216 (13), the device
    // 217..248 (32) and the port 249..280 (32). That leaves bytes 281..283 as padding.
    kCustomVolume = 0,
    kVolume = 4,
    kShowPrint = 8,
    kShowExit = 12,
    kPlayIntro = 16,
    kShowExtra = 20,
    kSwitchInput = 24,
    kScanRate = 28,
    kAutoProgression = 32,
    kReserved36 = 36,
    kColourPrint = 40,
    kReserved44 = 44,
    kReserved48 = 48,
    kReserved52 = 52,
    kPrinterMode = 56,
    kPrinterDriver = 204,
    kPrinterDevice = 217,
    kPrinterPort = 249,
};

// Writes at most field-1 bytes, stops at an embedded NUL and always adds a terminator. A
// 20-character driver name in the 13-byte field keeps its first 12 characters, and byte 216
// becomes 0. Bytes after the terminator keep what the buffer held.
void PutText(std::span<uint8_t> out, size_t at, size_t field, const std::string& text) {
    size_t n = text.size() < field - 1 ? text.size() : field - 1;
    size_t nul = text.find('\0');
    if (nul != std::string::npos && nul < n) n = nul;
    std::memcpy(out.data() + at, text.data(), n);
    out[at + n] = 0;
}

// Reads up to the first zero but never more than field-1 bytes, so an unterminated driver field
// still gives at most 12 characters.
std::string GetText(std::span<const uint8_t> in, size_t at, size_t field) {
    size_t n = 0;
    while (n < field - 1 && in[at + n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(in.data() + at), n);
}

void PutS32(std::span<uint8_t> out, size_t at, int32_t v) { le::PutU32(out, at, static_cast<uint32_t>(v)); }
// Narrowing goes through int16_t, so a volume above 32767 wraps: 40000 is stored as the bytes of
// 0x9C40.
void PutS16(std::span<uint8_t> out, size_t at, int32_t v) {
    le::PutU16(out, at, static_cast<uint16_t>(static_cast<int16_t>(v)));
}

}  // namespace

// The array starts zeroed, so the unused bytes after the 16-bit fields, the padding and the bytes
// after each text terminator are all zero.
std::array<uint8_t, kGeneralPrefsSize> EncodeGeneralPrefs(const GeneralPrefs& p) {
    std::array<uint8_t, kGeneralPrefsSize> out{};
    std::span<uint8_t> b(out);
    PutS32(b, kCustomVolume, p.customVolume);
    PutS16(b, kVolume, p.volume);
    PutS32(b, kShowPrint, p.showPrintButton);
    PutS32(b, kShowExit, p.showExitButton);
    PutS32(b, kPlayIntro, p.playIntro);
    PutS32(b, kShowExtra, p.showExtraButton);
    PutS32(b, kSwitchInput, p.switchInput);
    PutS16(b, kScanRate, p.scanRate);
    PutS32(b, kAutoProgression, p.autoProgression);
    PutS32(b, kReserved36, p.reserved36);
    PutS32(b, kColourPrint, p.colourPrint);
    PutS16(b, kReserved44, p.reserved44);
    PutS32(b, kReserved48, p.reserved48);
    PutS32(b, kReserved52, p.reserved52);
    // The printer mode is copied raw, all 148 bytes, with no byte-order handling.
    std::memcpy(out.data() + kPrinterMode, p.printerMode.data(), p.printerMode.size());
    PutText(b, kPrinterDriver, GeneralPrefs::kPrinterDriverSize, p.printerDriver);
    PutText(b, kPrinterDevice, GeneralPrefs::kPrinterDeviceSize, p.printerDevice);
    PutText(b, kPrinterPort, GeneralPrefs::kPrinterPortSize, p.printerPort);
    return out;
}

GeneralPrefs DecodeGeneralPrefs(std::span<const uint8_t> b) {
    GeneralPrefs p;
    // Input shorter than the block gives the GeneralPrefs defaults unchanged rather than reading
    // past its end.
    if (b.size() < kGeneralPrefsSize) return p;
    p.customVolume = le::S32(b, kCustomVolume);
    p.volume = le::S16(b, kVolume);
    p.showPrintButton = le::S32(b, kShowPrint);
    p.showExitButton = le::S32(b, kShowExit);
    p.playIntro = le::S32(b, kPlayIntro);
    p.showExtraButton = le::S32(b, kShowExtra);
    p.switchInput = le::S32(b, kSwitchInput);
    p.scanRate = le::S16(b, kScanRate);
    p.autoProgression = le::S32(b, kAutoProgression);
    p.reserved36 = le::S32(b, kReserved36);
    p.colourPrint = le::S32(b, kColourPrint);
    p.reserved44 = le::S16(b, kReserved44);
    p.reserved48 = le::S32(b, kReserved48);
    p.reserved52 = le::S32(b, kReserved52);
    std::memcpy(p.printerMode.data(), b.data() + kPrinterMode, p.printerMode.size());
    p.printerDriver = GetText(b, kPrinterDriver, GeneralPrefs::kPrinterDriverSize);
    p.printerDevice = GetText(b, kPrinterDevice, GeneralPrefs::kPrinterDeviceSize);
    p.printerPort = GetText(b, kPrinterPort, GeneralPrefs::kPrinterPortSize);
    return p;
}
