// SPDX-License-Identifier: GPL-3.0-or-later
// Reading arbitrary bytes as a "CAP" caption item.

#include <cstdint>
#include <algorithm>
#include <span>

#include "titledata/CaptionItem.h"

using namespace titledata;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto text = ParseCaptionItem(std::span<const uint8_t>(data, size));
    if (!text) return 0;
    // A caption read is exactly the item after its count, within the limit, and
    // writes back to the same bytes.
    if (text->empty() || text->size() > kMaxCaptionBytes || text->size() + 2 != size) __builtin_trap();
    const auto again = EncodeCaptionItem(*text);
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) __builtin_trap();
    return 0;
}
