// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The in-memory half shared by both displays: the 640 x 480 index screen and the
// hardware palette, with presentation, scrolling and palette animation done on
// memory. Subclasses hear of every changed area and palette change.

#include <vector>

#include "platform/display/Display.h"

namespace platform {

class IndexScreen : public IDisplay {
public:
    IndexScreen();

    HardwarePalette SystemPalette() const override { return palette_; }
    void RealizePalette(std::span<const Rgb, kPaletteSize> entries) override;
    void AnimatePalette(int first, std::span<const Rgb> entries) override;
    void Present(const PixelBlock& source, const Rect& destination) override;
    void FillRect(const Rect& area, uint8_t index) override;
    void CopyWithin(const Rect& source, Point destination) override;
    void Flush() override {}
    std::vector<uint8_t> Capture(const Rect& area) const override;

    uint8_t Index(int x, int y) const { return indices_[static_cast<size_t>(y) * kViewWidth + x]; }
    Rgb Colour(int x, int y) const { return palette_[Index(x, y)]; }
    const std::vector<uint8_t>& Indices() const { return indices_; }
    static Rect ViewRect() { return {0, 0, kViewWidth, kViewHeight}; }

protected:
    // A rectangle of the view (inside it, not empty) now holds other indices.
    virtual void OnAreaChanged(const Rect& /*area*/) {}
    // Some hardware entry now holds another colour.
    virtual void OnPaletteChanged() {}

private:
    bool SetEntries(int first, std::span<const Rgb> entries);

    std::vector<uint8_t> indices_;
    HardwarePalette palette_;
};

}  // namespace platform
