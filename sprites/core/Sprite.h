// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An 8-bit palette-indexed picture with a registration point (its origin), loaded
// from an "SPR" item. Index 0 is transparent when drawn with the transparent flag.
// Pixels are loaded lazily, may be purged by ResidentItemList and come back from the
// resource file on the next EnsureBits; the object, size and origin stay.

#include <cstdint>
#include <memory>
#include <span>

#include "base/Types.h"
#include "graphics/SpriteBits.h"
#include "resources/ResItem.h"

class ResidentItemList;

class CSprite : public CResItem, public SpritePicture {
public:
    // Largest pixel block accepted from a resource item; a bigger claim is damage.
    static constexpr uint32_t kMaxPixelBytes = 64u << 20;
    static constexpr int32_t kMaxSide = 32767;

    // host: where the "SPR" item is found and the pixels' budget; none loads nothing.
    explicit CSprite(int id, IResourceHost* host = nullptr) : CResItem(id, host) {}
    ~CSprite() override;

    // CResItem
    void* GetData() override;
    void SetData(void* data) override;  // adopts a buffer made with new uint8_t[]
    uint32_t GetType() const override;
    bool Load() override;
    void ReleaseData() override { FreeBits(); }

    // A blank, non-purgeable sprite made at run time (text images).
    bool Create(int32_t width, int32_t height);
    bool EnsureBits();
    void FreeBits();
    bool PtInFrame(Point p) override;
    bool PtOnPixel(Point p) override;

    // SpritePicture: what the blits, statics and buttons read.
    SpriteBits Bits() override;
    Point Origin() const override { return {originX, originY}; }
    int Width() const override { return width; }
    int Height() const override { return height; }
    void SetTransparent(bool on) override { transparent = on ? 1 : 0; }
    // Maps every pixel from the colours of one palette to the nearest of another.
    void RemapPalette(std::span<const Rgb, 256> from, std::span<const Rgb, 256> to);

    // Decodes an "SPR" record into this sprite; false leaves it unchanged.
    bool Decode(std::span<const uint8_t> record);

    static int32_t StrideFor(int32_t width) { return ((width * 8 + 31) / 32) * 4; }

    uint8_t* Pixels() { return pixels_.get(); }
    const uint8_t* Pixels() const { return pixels_.get(); }
    // Pixel (x, y) of a loaded sprite; the caller keeps inside the frame.
    uint8_t PixelAt(int x, int y) const { return pixels_[static_cast<size_t>(y) * stride + x]; }

    int32_t width = 0;
    int32_t height = 0;
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t stride = 0;
    uint32_t dataSize = 0;
    int32_t transparent = 1;
    int32_t pixelsValid = 0;

private:
    // The host's item budget; null without a host.
    ResidentItemList* Residents() const;
    bool AdoptPixels(int32_t w, int32_t h, std::span<const uint8_t> block);
    std::unique_ptr<uint8_t[]> pixels_;
    size_t bufferSize_ = 0;  // bytes in pixels_: at least stride * height
};
