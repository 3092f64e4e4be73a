// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/PaletteItem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "resources/ResMgr.h"
#include "base/ByteOrder.h"

uint8_t PaletteItem::ApplyGamma(uint8_t component, double gamma) {
    // With gamma g this equals 255 * (x / 255)^(1/g), so 0 stays 0 and 255 stays 255 while mid
    // tones rise; for example 128 at g = 1.8 gives about 173.9, truncated to 173.
    double value = std::pow(component * std::pow(255.0, gamma - 1.0), 1.0 / gamma);
    // The clamp keeps a result that rounds a hair above 255 from overflowing the conversion to a
    // byte.
    if (value >= 255.0) return 255;
    return static_cast<uint8_t>(value);
}

std::optional<std::array<uint8_t, 768>> PaletteItem::Decode(std::span<const uint8_t> item, double gamma) {
    if (item.size() < 2) return std::nullopt;
    const int count = le::S16(item, 0);
    if (count < 0) return std::nullopt;
    // Counts above 256 are cut to 256, so only the used triples must be present in the item.
    const size_t used = static_cast<size_t>(count < 256 ? count : 256);
    if (item.size() < 2 + 3 * used) return std::nullopt;
    // Zero-filled, so the entries past the count stay black.
    std::array<uint8_t, 768> triples{};  // blue, green, red
    for (size_t i = 0; i < used; ++i) {
        for (size_t c = 0; c < 3; ++c) {
            uint8_t x = item[2 + 3 * i + c];
            // The item's red, green, blue at c = 0, 1, 2 land at 2 - c, which puts blue first; a
            // gamma of exactly 1.0 skips the power calls.
            triples[3 * i + 2 - c] = gamma == 1.0 ? x : ApplyGamma(x, gamma);
        }
    }
    return triples;
}

bool PaletteItem::Load() {
    ResEntry* found = FindEntry();
    if (!found || !found->owner) return false;
    // Only the count and 256 triples can matter, however large the item says it is.
    constexpr uint32_t kLargestUsed = 2 + 3 * 256;
    std::vector<uint8_t> bytes(std::min(found->size, kLargestUsed));
    // The read starts from the item's first byte whatever position an earlier read left.
    found->position = 0;
    if (!found->owner->Read(bytes.data(), *found, static_cast<uint32_t>(bytes.size()))) return false;
    std::optional<std::array<uint8_t, 768>> triples = Decode(bytes, gamma_);
    if (!triples) return false;
    // A reload replaces the made palette rather than making a second one.
    if (palette_.IsPaletteCreated()) palette_.DeletePalette();
    palette_.CreateFromBGR(*triples);
    stored_ = palette_.Entries();
    return true;
}

void PaletteItem::GetEntries(int first, int count, std::span<PaletteEntry> out) const {
    for (int i = 0; i < count && static_cast<size_t>(i) < out.size(); ++i) {
        int at = first + i;
        // Entries outside 0..255 leave their place in out untouched.
        if (at >= 0 && at < 256) out[static_cast<size_t>(i)] = stored_[static_cast<size_t>(at)];
    }
}
