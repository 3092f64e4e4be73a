// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a new text object starts with, kept by the engine between text objects.

#include <cstdint>

#include "base/Types.h"
#include "graphics/Colours.h"

// Font, colours and style that every new text object starts with. The engine
// keeps the current ones; module entry resets colours and style.
struct TextDefaults {
    int32_t fontNumber = 0;
    Rgb foreground = ColourOfCode(0);
    Rgb background = ColourOfCode(14);
    int16_t style = 4;

    // What entering a module does: colours and style back to codes 0 and 14 and
    // style 4; the font number stays.
    void ResetColoursAndStyle() {
        foreground = ColourOfCode(0);
        background = ColourOfCode(14);
        style = 4;
    }
};
