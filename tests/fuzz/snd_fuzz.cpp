// SPDX-License-Identifier: GPL-3.0-or-later
// The "SND" decoders on arbitrary item bytes: all four encodings, the delta decoder
// on its own, and reversing what was decoded.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "sound/SndDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    SpanSndReader reader(bytes);
    // No such folder: an external reference is parsed and checked, then not found.
    auto blocks = DecodeSnd(reader, "/nonexistent-marbleknot-prefs/");
    if (blocks) ReverseSamples(*blocks);

    // The same bytes as one coded block, decoded into a block whose length the
    // first byte chooses, so that short and long outputs both occur.
    std::vector<uint8_t> out(size > 0 ? data[0] * 4u : 0u);
    DecodeDeltaBlock(bytes, out);
    return 0;
}
