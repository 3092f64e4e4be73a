// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The preference records and their file layout: the framework's GeneralPrefs (284
// bytes, little-endian) followed by the title's own TitlePrefs block. Pure byte work,
// no file access.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "titledata/TitlePrefs.h"

inline constexpr size_t kGeneralPrefsSize = 284;

struct GeneralPrefs {
    static constexpr size_t kPrinterModeSize = 148;
    static constexpr size_t kPrinterDriverSize = 13;  // text fields: bytes including the terminator
    static constexpr size_t kPrinterDeviceSize = 32;
    static constexpr size_t kPrinterPortSize = 32;

    int32_t customVolume = 0;
    int32_t volume = 0;  // stored as int16
    int32_t showPrintButton = 1;
    int32_t showExitButton = 1;
    int32_t playIntro = 1;
    int32_t showExtraButton = 1;
    int32_t switchInput = 0;
    int16_t scanRate = 4;
    int32_t autoProgression = 1;
    int32_t reserved36 = 1;  // the four reserved values are stored and restored only
    int32_t colourPrint = 0;
    int16_t reserved44 = 1;
    int32_t reserved48 = 1;
    int32_t reserved52 = 1;
    std::array<uint8_t, kPrinterModeSize> printerMode{};
    std::string printerDriver;
    std::string printerDevice;
    std::string printerPort;

    bool operator==(const GeneralPrefs&) const = default;
};

// The general part as it goes to the file: the volume narrowed to 16 bits, texts cut
// to their fields and terminated, padding zero.
std::array<uint8_t, kGeneralPrefsSize> EncodeGeneralPrefs(const GeneralPrefs& prefs);
// bytes must hold at least kGeneralPrefsSize bytes. A text without a terminator in
// its field is cut so that it still fits its field with one.
GeneralPrefs DecodeGeneralPrefs(std::span<const uint8_t> bytes);

// The Marbleknot title's own block is the title data's (titledata/TitlePrefs.h).
using titledata::TitlePrefs;
