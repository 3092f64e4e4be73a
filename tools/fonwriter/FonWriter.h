// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Packs FNT resources into a Windows font file (.FON): a 16-bit "NE" executable
// without code whose resource table holds a font directory and one FONT resource
// per face, as Windows and FreeType expect them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fonwriter {

struct FonContents {
    std::string moduleName;   // resident name, e.g. the file name without extension
    std::string description;  // shown after "FONTRES 100,96,96 : "
    std::vector<std::vector<uint8_t>> fonts;  // FNT bytes, in resource order
};

// The file's bytes; nullopt with a reason when there is no font, a font is not a
// complete FNT, or the whole does not fit the format's 16-bit shifted offsets.
std::optional<std::vector<uint8_t>> MakeFon(const FonContents& contents, std::string* error = nullptr);

// Offsets of the NE fields that readers look at.
namespace ne {
inline constexpr size_t kNewHeaderOffset = 0x3C;  // in the MZ header
inline constexpr size_t kResourceTable = 0x24;    // relative to the NE header
inline constexpr size_t kResidentNames = 0x26;
inline constexpr uint16_t kTypeFontDir = 0x8007;
inline constexpr uint16_t kTypeFont = 0x8008;
}  // namespace ne

}  // namespace fonwriter
