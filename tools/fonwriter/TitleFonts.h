// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title's font file "QORNFNT1.FON": one bitmap face per entry of the font
// table, rendered from an open font of the system's packages.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fonwriter {

// The outline fonts the faces are drawn from, one file per style.
struct SourceFonts {
    std::string family;
    std::string regular;
    std::string bold;
    std::string italic;
    std::string boldItalic;
    std::string notice;  // the glyphs' owner and licence, as each face carries it

    const std::string& For(int weight, bool italic) const;
};

// SIL Andika (fonts-sil-andika), made for young readers; DejaVu Sans
// (fonts-dejavu-core) when Andika is not installed. nullopt when neither is.
// fontDirs, when given, replaces the system's font folders.
std::optional<SourceFonts> FindSourceFonts(const std::vector<std::string>& fontDirs = {});

// The whole font file, deterministic for given sources and FreeType version.
std::optional<std::vector<uint8_t>> BuildTitleFontFile(const SourceFonts& sources, std::string* error = nullptr);

}  // namespace fonwriter
