// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns one module's collected items and pictures into a resource file: the
// pictures remapped to the title palette as "SPR" items (zlib or plain form, as each
// picture asks), the module's "HT#" origin table, its palette, and every other item.

#include <cstdint>
#include <span>
#include <vector>

#include "resources/ResFileWriter.h"
#include "tools/databuilder/ModuleData.h"
#include "tools/databuilder/TitlePalette.h"

namespace databuilder {

// An "SPR" record of width × height palette indices (rows top to bottom, no
// padding); rows are padded to a multiple of 4 bytes in the record.
std::vector<uint8_t> SpriteRecord(int width, int height, std::span<const uint8_t> indices, bool compress);

// The module's file. Throws std::logic_error on an item the writer refuses.
ResFileWriter ModuleFile(const ModuleData& module, const TitlePalette& palette);

}  // namespace databuilder
