// "HT#" sprite origin tables: any length, any ids.
#include <cstddef>
#include <cstdint>

#include "sprites/core/SpriteCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CSpriteCache cache;
    cache.Init(CSpriteCache::kBuckets);
    cache.ApplyOrigins(data, size);
    cache.DropModule(4);
    cache.RemoveAll();
    return 0;
}
