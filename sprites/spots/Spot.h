// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// CSpot: a clickable area of the scene background without a sprite of its own, a
// rectangle optionally narrowed by a one-bit mask. Loaded from an "SPT" item:
// left, top, right, bottom (signed 16-bit, scene-relative), then an optional mask
// of (right - left + 1) x (bottom - top + 1) pixels, rows top first, each row
// (width + 7) / 8 bytes rounded up to an even count, most significant bit leftmost.

#include <cstdint>
#include <span>
#include <vector>

#include "base/Types.h"
#include "resources/ResItem.h"
#include "sprites/core/SpriteHost.h"

// The mask as a plain bit array in the record's own layout; a 1 bit is inside.
class SpotMask {
public:
    // Largest mask accepted; a bigger claim is damage, not a scene.
    static constexpr size_t kMaxBytes = 1u << 24;

    // false when the size cannot make a mask. Missing bytes read as 0.
    bool Build(int width, int height, std::span<const uint8_t> bits);
    bool Empty() const { return width_ == 0; }
    // Pixel (x, y) of the mask; outside it, 0.
    bool At(int x, int y) const;
    int Width() const { return width_; }
    int Height() const { return height_; }
    int RowBytes() const { return rowBytes_; }

    static int RowBytesFor(int width) { return ((width + 7) / 8 + 1) & ~1; }

private:
    int width_ = 0;
    int height_ = 0;
    int rowBytes_ = 0;
    std::vector<uint8_t> bits_;
};

class CSpot : public CResItem {
public:
    static constexpr size_t kHeaderSize = 8;
    using Handler = void (*)(int number);

    // host: where the "SPT" item is found and the scene origin it is placed at.
    explicit CSpot(int id, ISpriteHost* host = nullptr) : CResItem(id, host), spriteHost_(host) {}

    // CResItem; a spot keeps no data of its own to purge.
    void* GetData() override { return nullptr; }
    void SetData(void*) override {}
    uint32_t GetType() const override;
    bool Load() override;

    // Reads an "SPT" record, the rectangle moved by the scene origin.
    bool Decode(std::span<const uint8_t> record, Point origin);
    bool HitTest(Point p) const;
    // Calls the handler with the spot's number when the point hits and there is one.
    bool Click(Point p) const;
    // The number passed to the handler: the id modulo 1000.
    int Number() const { return number % 1000; }

    Rect rect;
    SpotMask mask;
    Handler handler = nullptr;

private:
    ISpriteHost* spriteHost_ = nullptr;
};
