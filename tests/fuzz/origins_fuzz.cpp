// SPDX-License-Identifier: GPL-3.0-or-later
// "HT#" sprite origin tables: any length, any ids.
#include <cstddef>
#include <cstdint>

#include "sprites/core/SpriteCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One cache for every input; each input leaves it empty. Emptying it also frees
    // its table of buckets, so the table is made again for each input, as the
    // engine makes it once at start: without one every sprite would share one chain.
    static CSpriteCache cache;
    cache.Init(CSpriteCache::kBuckets);
    cache.ApplyOrigins(data, size);
    cache.DropModule(4);
    cache.RemoveAll();
    return 0;
}
