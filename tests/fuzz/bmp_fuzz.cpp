// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as an 8-bit bitmap file, read by the in-memory reader the file
// form uses. A bitmap file is a 14-byte file header and a packed bitmap: the packed
// form (after the file header) is also created and reloaded in both row orders.

#include <cstdint>
#include <span>

#include "graphics/DibG.h"
#include "graphics/PalId.h"

namespace {

constexpr size_t kFileHeader = 14;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CDibG::StaticInit(nullptr, nullptr, true, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        CDibG::SetDibOrientation(kDibBottomUp);
        CPalId palette;
        CDibG surface;
        (void)surface.ReadBmpBytes({data, size}, &palette, true);
    }
    if (size <= kFileHeader) return 0;
    const std::span<const uint8_t> packed(data + kFileHeader, size - kFileHeader);
    for (int order : {kDibBottomUp, kDibTopDown}) {
        CDibG::SetDibOrientation(order);
        CPalId palette;
        CDibG surface;
        if (surface.ReadPackedBytes(packed, &palette, true).read) (void)surface.ReadPackedBytes(packed, &palette, false);
    }
    return 0;
}
