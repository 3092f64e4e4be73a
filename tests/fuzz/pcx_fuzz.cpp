// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as an 8-bit PCX file, created and reloaded, and as a PCX image
// decoded from memory, in both row orders, by the in-memory readers that the file
// forms use.
//
// Pictures are limited to 64 K pixels (and 64 KB of rows): a short run-length file
// may declare a picture of megabytes, and every input would otherwise pay for
// allocating and clearing it; the size checks themselves are plain comparisons
// that the unit tests cover.

#include <algorithm>
#include <cstdint>
#include <span>

#include "base/ByteOrder.h"
#include "graphics/DibG.h"
#include "graphics/PalId.h"

namespace {

constexpr int64_t kMaxFuzzBytes = int64_t{1} << 16;

// Whether the header declares more pixels, or more bytes of rows, than the fuzz limit.
bool ClaimsTooMuch(std::span<const uint8_t> image) {
    if (image.size() < 68) return false;
    const int64_t width = int64_t{le::S16(image, 8)} - le::S16(image, 4) + 1;
    const int64_t height = int64_t{le::S16(image, 10)} - le::S16(image, 6) + 1;
    const int64_t rowBytes = std::max<int64_t>(width, le::S16(image, 66));
    return height > 0 && rowBytes > 0 && rowBytes * height > kMaxFuzzBytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CDibG::StaticInit(nullptr, nullptr, true, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (ClaimsTooMuch({data, size})) return 0;
    const std::span<const uint8_t> file(data, size);
    for (int order : {kDibBottomUp, kDibTopDown}) {
        CDibG::SetDibOrientation(order);
        CPalId palette;
        CDibG surface;
        if (surface.ReadPcxBytes(file, &palette, true).read) (void)surface.ReadPcxBytes(file, &palette, false);
        CDibG memory;
        (void)memory.DecodePcxBytes(file, {}, &palette);
    }
    return 0;
}
