// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/spots/Spot.h"

#include <algorithm>
#include <cstddef>

#include "base/ByteOrder.h"
#include "resources/ResMgr.h"
#include "resources/TagCode.h"
#include "sprites/core/SpriteHost.h"

// Fields change only after every check passes, so a failed Build keeps the previous mask. Example:
// width 71 gives (78 / 8 + 1) & ~1 = 10 bytes per row, and with height 51 that is 510 bytes.
bool SpotMask::Build(int width, int height, std::span<const uint8_t> bits) {
    if (width <= 0 || height <= 0) return false;
    int rowBytes = RowBytesFor(width);
    size_t size = static_cast<size_t>(rowBytes) * static_cast<size_t>(height);
    if (size > kMaxBytes) return false;
    // The record's bits, then zeros for the rows it lacks: each byte written once.
    bits_.assign(bits.begin(), bits.begin() + static_cast<std::ptrdiff_t>(std::min(size, bits.size())));
    bits_.resize(size, 0);
    width_ = width;
    height_ = height;
    rowBytes_ = rowBytes;
    return true;
}

bool SpotMask::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    // The byte is row * rowBytes + x / 8 and the bit is 0x80 >> (x % 8), so x = 10 reads byte 1 of
    // the row under 0x20.
    uint8_t byte = bits_[static_cast<size_t>(y) * rowBytes_ + static_cast<size_t>(x / 8)];
    return (byte & (0x80 >> (x % 8))) != 0;
}

uint32_t CSpot::GetType() const { return tags::SPT; }

// Position is reset so the read starts at the record's first byte; a size too large to allocate
// fails the load instead of throwing.
bool CSpot::Load() {
    ResEntry* found = FindEntry();
    if (!found || !found->owner || !spriteHost_) return false;
    std::vector<uint8_t> record;
    try {
        record.resize(found->size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    found->position = 0;
    if (!found->owner->Read(record.data(), *found, found->size)) return false;
    return Decode(record, spriteHost_->SceneOrigin());
}

bool CSpot::Decode(std::span<const uint8_t> record, Point origin) {
    if (record.size() < kHeaderSize) return false;
    int left = le::S16(record, 0);
    int top = le::S16(record, 2);
    int right = le::S16(record, 4);
    int bottom = le::S16(record, 6);
    rect = {left + origin.x, top + origin.y, right + origin.x, bottom + origin.y};
    // A header-only record keeps whatever mask the spot had. The rectangle is already set here, so
    // it stays moved even when the mask below is rejected.
    if (record.size() == kHeaderSize) return true;
    SpotMask built;
    // The size comes from the unmoved corners, both inclusive: left 560 and right 630 give 71
    // pixels.
    if (!built.Build(right - left + 1, bottom - top + 1, record.subspan(kHeaderSize))) return false;
    mask = std::move(built);
    return true;
}

bool CSpot::HitTest(Point p) const {
    if (!rect.Contains(p)) return false;
    // Mask coordinates are relative to the moved rectangle's top-left corner; an empty mask makes
    // the whole rectangle hit.
    return mask.Empty() || mask.At(p.x - rect.left, p.y - rect.top);
}

bool CSpot::Click(Point p) const {
    if (!handler || !HitTest(p)) return false;
    // The handler may change module, which deletes this spot: nothing of it is
    // touched after the call.
    Handler call = handler;
    // Number() is evaluated before the handler runs, while the spot still exists.
    call(Number());
    return true;
}
