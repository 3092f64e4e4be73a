// SPDX-License-Identifier: GPL-3.0-or-later
// "SPR" records from a resource file: both forms, any bytes.
//
// Frames are limited to 64 K pixels and compressed blocks to 64 KB inflated:
// every input would otherwise pay for allocating and clearing up to 64 MB, and
// the size limits themselves are plain comparisons that the unit tests cover. The
// pixels read back are the frame's edges, which is where a short buffer would show.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "base/ByteOrder.h"
#include "sprites/core/Sprite.h"

namespace {

constexpr int64_t kMaxFuzzBytes = int64_t{1} << 16;

// Whether the record claims more pixels, or a larger inflated block, than the
// fuzz limit.
bool ClaimsTooMuch(std::span<const uint8_t> record) {
    if (record.size() < 8) return false;
    const int64_t w = le::S32(record, 0);
    const int64_t pixels = std::llabs(w) * std::llabs(int64_t{le::S32(record, 4)});
    const bool compressed = w < 0 && record.size() >= 16;
    return pixels > kMaxFuzzBytes || (compressed && le::U32(record, 12) > kMaxFuzzBytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> record(data, size);
    if (ClaimsTooMuch(record)) return 0;
    CSprite sprite(4010);
    if (sprite.Decode(record)) {
        volatile uint8_t sum = 0;
        const int w = sprite.width, h = sprite.height;
        if (w == 0 || h == 0) return 0;
        for (int x = 0; x < w; ++x) sum = static_cast<uint8_t>(sum + sprite.PixelAt(x, 0) + sprite.PixelAt(x, h - 1));
        for (int y = 0; y < h; ++y) sum = static_cast<uint8_t>(sum + sprite.PixelAt(0, y) + sprite.PixelAt(w - 1, y));
        sprite.PtOnPixel({w - 1, h - 1});
    }
    return 0;
}
