// "HT#" sprite origin tables: any length, any ids.
#include <cstddef>
#include <cstdint>

#include "sprites/core/SpriteCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One cache for every input (its table is made once); each input leaves it empty.
    static CSpriteCache cache;
    static const bool ready = (cache.Init(CSpriteCache::kBuckets), true);
    (void)ready;
    cache.ApplyOrigins(data, size);
    cache.DropModule(4);
    cache.RemoveAll();
    return 0;
}
