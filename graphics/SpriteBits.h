// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the surface's sprite blits and the static pictures need of a sprite. The
// blits take the plain record; static pictures and buttons hold an object that
// hands the record out (CSprite implements SpritePicture).

#include <cstdint>
#include <span>

#include "base/Types.h"

// A sprite's pixels as the blits see them: rows top first, stride bytes apart, 0 the
// transparent index. Empty pixels mean that they could not be made resident.
struct SpriteBits {
    std::span<const uint8_t> pixels;
    int width = 0;
    int height = 0;
    int stride = 0;
    int originX = 0;  // the hot spot: the registration point from the top-left corner
    int originY = 0;
    bool transparent = true;
};

class SpritePicture {
public:
    virtual ~SpritePicture() = default;
    // The record, after making the pixels resident (pixels empty when that failed).
    virtual SpriteBits Bits() = 0;
    virtual Point Origin() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Point relative to the placement point: inside the frame / on a non-zero pixel.
    virtual bool PtInFrame(Point p) = 0;
    virtual bool PtOnPixel(Point p) = 0;
    virtual void SetTransparent(bool on) = 0;
};
