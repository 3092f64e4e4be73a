// SPDX-License-Identifier: GPL-3.0-or-later
// Reading strings out of arbitrary bytes as an "IST" string list.

#include <cstdint>
#include <string>

#include "text/ListString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> item(data, size);
    size_t total = 0;
    for (int n = -1; n <= 8; ++n) total += ListStringAt(item, n).size();
    if (size > 0) total += ListStringAt(item, data[0]).size();
    // No string can be longer than the item after its header.
    if (total > 11 * size) __builtin_trap();
    return 0;
}
