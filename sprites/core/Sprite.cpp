// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/core/Sprite.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "graphics/Exceptions.h"
#include "base/ByteOrder.h"
#include "resources/ResMgr.h"
#include "resources/ResidentItemList.h"
#include "resources/ResourceHost.h"
#include "resources/TagCode.h"

namespace {


// A pixel buffer of size bytes from the item budget (purging if need be), or the
// engine's out-of-memory exception.
std::unique_ptr<uint8_t[]> AllocatePixels(ResidentItemList* list, size_t size) {
    std::unique_ptr<uint8_t[]> block;
    if (list) {
        // Memory comes from the item budget with ResidentItemList::kAllocZero.
        block = list->Allocate(ResidentItemList::kAllocZero, size);
    } else {
        // The trailing () zero-fills the buffer, which is what pads a short block with index 0; a
        // size of 0 still gets one byte, so a success is never null.
        block.reset(new (std::nothrow) uint8_t[size > 0 ? size : 1]());
    }
    // Both paths report failure by throwing, not by a null return.
    if (!block) throw CVtrExceptionMemory();
    return block;
}

}  // namespace

CSprite::~CSprite() { FreeBits(); }

ResidentItemList* CSprite::Residents() const { return host ? &host->ResidentItems() : nullptr; }

void* CSprite::GetData() {
    EnsureBits();
    return pixels_.get();
}

void CSprite::SetData(void* data) {
    // The buffer must hold stride * height bytes, as Create makes them.
    pixels_.reset(static_cast<uint8_t*>(data));
    // The size comes from the stride and height already set, so those must describe the new buffer
    // before it is adopted.
    bufferSize_ = data ? static_cast<size_t>(stride) * static_cast<size_t>(height) : 0;
}

uint32_t CSprite::GetType() const { return tags::SPR; }

bool CSprite::Load() {
    if (!host) return false;
    // Sprite 1 is module 0's: the number is absolute already, so no resolving here.
    // The record is looked up afresh each time; an old one dies with its file.
    CResMgr* files = host->GetResMgr(number);
    entry = files ? files->Find(tags::SPR, number) : nullptr;
    if (!entry) return false;
    std::vector<uint8_t> record;
    try {
        // A huge size from the entry throws bad_alloc, which turns into a failed load.
        record.resize(entry->size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Reading starts at the beginning of the record each time.
    entry->position = 0;
    if (!files->Read(record.data(), *entry, entry->size)) return false;
    return Decode(record);
}

bool CSprite::Decode(std::span<const uint8_t> record) {
    if (record.size() < 12) return false;
    int32_t w = le::S32(record, 0);
    int32_t h = le::S32(record, 4);
    uint32_t third = le::U32(record, 8);
    // INT32_MIN is refused because negating it for the compressed form would overflow.
    if (w == INT32_MIN || h < 0 || h > kMaxSide) return false;
    if (w >= 0) {
        // Uncompressed form: third is the pixel byte count, checked against the bytes after the
        // 12-byte header (no underflow, as the size is at least 12).
        if (w > kMaxSide || third > record.size() - 12) return false;
        return AdoptPixels(w, h, record.subspan(12, third));
    }
    // A negative width marks the zlib form: width -40 means 40, with a 16-byte header whose last
    // word is the inflated size.
    w = -w;
    if (w > kMaxSide || record.size() < 16) return false;
    uint32_t inflated = le::U32(record, 12);
    if (third > record.size() - 16 || inflated > kMaxPixelBytes) return false;
    // At least one byte, so data() is usable when the inflated size is 0.
    std::vector<uint8_t> block(std::max<uint32_t>(inflated, 1));
    uLongf produced = inflated;
    if (uncompress(block.data(), &produced, record.data() + 16, third) != Z_OK) return false;
    // produced now holds the bytes zlib actually wrote, which may be fewer than claimed;
    // AdoptPixels pads the rest.
    return AdoptPixels(w, h, std::span<const uint8_t>(block.data(), produced));
}

bool CSprite::AdoptPixels(int32_t w, int32_t h, std::span<const uint8_t> block) {
    // Rows are rounded up to a multiple of 4 bytes: width 10 gives (80 + 31) / 32 * 4 = 12.
    int32_t rowBytes = StrideFor(w);
    // Blits read stride * height bytes: a short block is padded with index 0.
    size_t size = std::max(block.size(), static_cast<size_t>(rowBytes) * static_cast<size_t>(h));
    if (size > kMaxPixelBytes) return false;
    FreeBits();
    purgeable = 1;
    auto buffer = AllocatePixels(Residents(), size);
    if (!block.empty()) std::memcpy(buffer.get(), block.data(), block.size());
    pixels_ = std::move(buffer);
    bufferSize_ = size;
    // Registers the new pixels with the budget so they can be purged later.
    if (ResidentItemList* list = Residents()) list->Touch(this);
    width = w;
    height = h;
    stride = rowBytes;
    // Only the bytes taken from the record, not the padded buffer size.
    dataSize = static_cast<uint32_t>(block.size());
    transparent = 1;
    pixelsValid = 1;
    return true;
}

bool CSprite::Create(int32_t w, int32_t h) {
    if (w < 0 || h < 0 || w > kMaxSide || h > kMaxSide) return false;
    // Same rounding as StrideFor: width 10 gives 12.
    int32_t rowBytes = (w % 4 == 0) ? w : (w + 3) / 4 * 4;
    // Run-time pixels cannot be reloaded from a file, so they must not be purged.
    purgeable = 0;
    // Allocating before FreeBits means a throw leaves the old pixels in place.
    auto buffer = AllocatePixels(Residents(), static_cast<size_t>(rowBytes) * static_cast<size_t>(h));
    FreeBits();
    pixels_ = std::move(buffer);
    bufferSize_ = static_cast<size_t>(rowBytes) * static_cast<size_t>(h);
    width = w;
    height = h;
    stride = rowBytes;
    dataSize = static_cast<uint32_t>(rowBytes) * static_cast<uint32_t>(h);
    pixelsValid = 1;
    return true;
}

bool CSprite::EnsureBits() {
    // Loads only when no pixels are held and none have been made valid; a failed Load leaves
    // pixels_ null.
    if (!pixels_ && !pixelsValid) Load();
    // A zero stride, as for width 0, counts as no pixels.
    return pixels_ && stride != 0;
}

void CSprite::FreeBits() {
    if (!pixels_) return;
    // Leaves the budget before the buffer is released.
    if (ResidentItemList* list = Residents()) list->Remove(this);
    pixels_.reset();
    bufferSize_ = 0;
    pixelsValid = 0;
}

SpriteBits CSprite::Bits() {
    SpriteBits bits;
    // Without pixels the span stays empty, but the size and origin are still filled in.
    if (EnsureBits()) bits.pixels = std::span<const uint8_t>(pixels_.get(), bufferSize_);
    bits.width = width;
    bits.height = height;
    bits.stride = stride;
    bits.originX = originX;
    bits.originY = originY;
    bits.transparent = transparent != 0;
    return bits;
}

bool CSprite::PtInFrame(Point p) {
    // p is relative to the origin: origin (5, 5) and p (-5, 0) lands on pixel (0, 5).
    int x = originX + p.x;
    int y = originY + p.y;
    return x >= 0 && x < width && y >= 0 && y < height;
}

bool CSprite::PtOnPixel(Point p) {
    if (!EnsureBits() || !PtInFrame(p)) return false;
    // Index 0 counts as a miss even when the sprite is drawn opaque.
    return PixelAt(originX + p.x, originY + p.y) != 0;
}

void CSprite::RemapPalette(std::span<const Rgb, 256> from, std::span<const Rgb, 256> to) {
    if (!pixels_) return;
    uint8_t map[256];
    for (int i = 0; i < 256; ++i) {
        int best = 0;
        long bestDistance = LONG_MAX;
        for (int j = 0; j < 256; ++j) {
            long dr = from[i].red - to[j].red;
            long dg = from[i].green - to[j].green;
            long db = from[i].blue - to[j].blue;
            long distance = dr * dr + dg * dg + db * db;
            // Strict < keeps the lowest index among equally near colours.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = j;
            }
        }
        map[i] = static_cast<uint8_t>(best);
    }
    // Only stride * height bytes are remapped; any padding beyond them in a larger buffer keeps
    // its old indices.
    size_t count = static_cast<size_t>(height) * static_cast<size_t>(stride);
    for (size_t i = 0; i < count; ++i) pixels_[i] = map[pixels_[i]];
}
