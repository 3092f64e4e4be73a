// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The emulated palette display: the view is a 640 x 480 screen of colour indices
// shown through a 256-entry hardware palette whose entries 0-9 and 246-255 hold the
// classic 20 static colours. The title presents rectangles of its 8-bit surfaces
// into it, animates entries 10..245 (the change shows at once), scrolls blocks of
// the view for its push and slide transitions, and flushes.
//
// Called on the user-interface thread only. Order: the platform makes the display
// before the engine starts; CDibG::StaticInit is given it; the compositor realises
// the scene palette, presents rectangles and flushes after each composition; fades
// animate entries in between. The desktop display opens its window on first use.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/Types.h"

namespace platform {

inline constexpr int kViewWidth = 640;
inline constexpr int kViewHeight = 480;
inline constexpr int kPaletteSize = 256;
inline constexpr int kReservedEntries = 20;
inline constexpr int kFirstAnimated = 10;
inline constexpr int kLastAnimated = 245;

using HardwarePalette = std::array<Rgb, kPaletteSize>;

// The classic 20 static colours: entries 0-9 and 246-255 of the hardware palette.
const std::array<Rgb, kReservedEntries>& StaticColours();
// A hardware palette holding the static colours and black elsewhere.
HardwarePalette InitialHardwarePalette();

// A block of 8-bit pixels in someone else's memory: firstRow is the top row of the
// block, rowStep the byte distance to the next row down (negative for bottom-up
// storage).
struct PixelBlock {
    const uint8_t* firstRow = nullptr;
    std::ptrdiff_t rowStep = 0;
    int width = 0;
    int height = 0;
};

class IDisplay {
public:
    virtual ~IDisplay() = default;

    // What the display reports about itself: 8 bits per pixel, a hardware palette
    // of 256 entries of which 20 are reserved.
    virtual int BitsPerPixel() const { return 8; }
    virtual bool HasHardwarePalette() const { return true; }
    virtual int ReservedEntries() const { return kReservedEntries; }
    virtual int PaletteSize() const { return kPaletteSize; }

    // The hardware palette as it stands.
    virtual HardwarePalette SystemPalette() const = 0;
    // Selects and realises a logical palette: its entries 10..245 become the
    // hardware entries; the static colours stay.
    virtual void RealizePalette(std::span<const Rgb, kPaletteSize> entries) = 0;
    // Sets hardware entries first .. first + size - 1, limited to 10..245, and shows
    // the whole view in the new colours at once.
    virtual void AnimatePalette(int first, std::span<const Rgb> entries) = 0;

    // Copies a block of indices to destination (cut to the view), scaled by the
    // nearest pixel when the destination's size differs from the block's.
    virtual void Present(const PixelBlock& source, const Rect& destination) = 0;
    // Fills a rectangle of the view (cut to it) with one index.
    virtual void FillRect(const Rect& area, uint8_t index) = 0;
    // Copies a block of the view to another place in the view; overlap is allowed.
    // Both blocks are cut to the view.
    virtual void CopyWithin(const Rect& source, Point destination) = 0;
    // Makes everything presented so far visible.
    virtual void Flush() = 0;
    // The indices the view holds in a rectangle (cut to the view), rows top to
    // bottom: what a dialog keeps of the screen it covers, to put back when it closes.
    virtual std::vector<uint8_t> Capture(const Rect& area) const = 0;
};

}  // namespace platform
