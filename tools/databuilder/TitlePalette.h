// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title palette: entries 10..245 made once from all the art with libimagequant
// around the fixed entries (FixedColours.h), entries 0..9 and 246..255 the display's
// static colours. Pictures are remapped to it here.

#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "tools/databuilder/ModuleData.h"

namespace databuilder {

// Pixels at least this opaque are drawn; the others become transparent (index 0).
inline constexpr uint8_t kOpaqueAlpha = 128;

class TitlePalette {
public:
    // Quantises the drawn pixels of every picture. Throws std::runtime_error when the
    // quantiser fails.
    static TitlePalette FromPictures(std::span<const RgbaImage* const> pictures);

    const std::array<Rgba, 256>& Entries() const { return entries_; }

    // The "PAL" item: a count of 256, then red, green, blue of each entry.
    std::vector<uint8_t> PalItem() const;

    // One palette index per pixel, rows top to bottom: 0 where the picture is
    // transparent, else an entry of 10..245. Entries 26..49 (the remapped ones) are
    // used only where a pixel has exactly a fixed colour and the options keep them.
    // A dialog's picture (options.dialogArt) maps to the static entries 0..9 and
    // 246..255 instead, opaque, with entry 7 where it is transparent.
    std::vector<uint8_t> Remap(const RgbaImage& image, const PictureOptions& options) const;

private:
    uint8_t Nearest(int r, int g, int b) const;
    std::vector<uint8_t> RemapToStatic(const RgbaImage& image) const;
    int FixedIndexOf(Rgba colour) const;  // -1 when not a remapped fixed colour

    std::array<Rgba, 256> entries_{};
    std::vector<int> candidates_;  // entries a free colour may map to
    mutable std::unordered_map<uint32_t, uint8_t> nearestCache_;
};

}  // namespace databuilder
