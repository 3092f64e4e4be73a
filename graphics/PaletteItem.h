// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PaletteItem: a scene palette read from a "PAL" resource item, brightened by the
// title's gamma, and kept both as a made palette and as a copy of its 256 entries
// (the copy is what the fades work from).
//
// "PAL" item: a signed 16-bit colour count c, then c triples of red, green, blue;
// at most 256 are used and the entries past c are black.

#include <array>
#include <optional>
#include <span>

#include "graphics/PalId.h"
#include "resources/ResItem.h"
#include "resources/TagCode.h"

class PaletteItem : public CResItem {
public:
    // host: where the item is found; gamma: the title's brightening of this palette.
    explicit PaletteItem(int number, IResourceHost* host = nullptr, double gamma = kDefaultGamma)
        : CResItem(number, host), gamma_(gamma) {}
    static constexpr double kDefaultGamma = 1.8;

    void* GetData() override { return stored_.data(); }
    void SetData(void* /*data*/) override {}
    uint32_t GetType() const override { return tags::PAL; }
    // True when the item was read and its palette made.
    bool Load() override;

    CPalId& GetPalette() { return palette_; }
    const CPalId& GetPalette() const { return palette_; }
    // count entries of the stored copy from first on; entries outside 0..255 are skipped.
    void GetEntries(int first, int count, std::span<PaletteEntry> out) const;
    const PaletteEntries& Stored() const { return stored_; }

    // The item's colours as blue, green, red triples, or nothing when the item is too
    // short for its count or the count is negative.
    static std::optional<std::array<uint8_t, 768>> Decode(std::span<const uint8_t> item, double gamma);
    // One colour component through the gamma: trunc((x * 255^(g - 1))^(1/g)).
    static uint8_t ApplyGamma(uint8_t component, double gamma);

private:
    double gamma_;
    CPalId palette_;
    PaletteEntries stored_{};
};
