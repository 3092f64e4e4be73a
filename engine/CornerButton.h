#pragma once
// One of the engine's three corner buttons (back, extra, print): two images at a
// screen position, drawn by the compositor while active.

#include <cstdint>

class SpritePicture;

struct CornerButton {
    int32_t x = 0;
    int32_t y = 0;
    int32_t state = 0;                  // 0 shows image0 (when it exists), 1 image1
    SpritePicture* image0 = nullptr;    // from the sprite cache, not owned
    SpritePicture* image1 = nullptr;
    int32_t active = 0;                 // 0: neither drawn nor clickable
};
