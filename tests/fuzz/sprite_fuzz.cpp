// "SPR" records from a resource file: both forms, any bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "sprites/core/Sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CSprite sprite(4010);
    if (sprite.Decode(std::span<const uint8_t>(data, size))) {
        // Every pixel inside the frame must be readable.
        volatile uint8_t sum = 0;
        for (int y = 0; y < sprite.height; ++y)
            for (int x = 0; x < sprite.width; ++x) sum = static_cast<uint8_t>(sum + sprite.PixelAt(x, y));
        sprite.PtOnPixel({sprite.width - 1, sprite.height - 1});
    }
    return 0;
}
