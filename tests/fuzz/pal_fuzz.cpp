// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding arbitrary bytes as a "PAL" palette item, plain and with gamma.

#include <cstdint>

#include "graphics/PalId.h"
#include "graphics/PaletteItem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (double gamma : {1.0, 1.8}) {
        auto triples = PaletteItem::Decode({data, size}, gamma);
        if (!triples) continue;
        CPalId palette;
        palette.CreateFromBGR(*triples);
    }
    return 0;
}
