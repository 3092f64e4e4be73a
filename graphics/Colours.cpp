// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/Colours.h"

// Codes 0, 3, 4, 5, 10 and 11, and any code outside 0..14 including negative ones, take the
// default and come back black.
Rgb ColourOfCode(int code) {
    switch (code) {
        case 1: return {255, 255, 0};
        case 2: return {255, 0, 0};
        case 6: return {255, 0, 255};
        case 7: return {0, 0, 255};
        case 8: return {0, 255, 0};
        case 9: return {0, 128, 0};
        case 12: return {0, 255, 255};
        case 13: return {128, 128, 128};
        case 14: return {255, 255, 255};
        default: return {0, 0, 0};
    }
}

int NearestColourIn(std::span<const Rgb> entries, Rgb colour, int first, int last) {
    constexpr int kLimit = 3 * 255 * 255;
    int best = -1;
    // Starting at the limit lets only strictly smaller distances count: black against white is 3 x
    // 65025 = 195075, exactly kLimit, so white sought among entries that are all black answers -1.
    int bestDistance = kLimit;
    if (first < 0) first = 0;
    for (int i = first; i <= last && i < static_cast<int>(entries.size()); ++i) {
        int dr = entries[i].red - colour.red;
        int dg = entries[i].green - colour.green;
        int db = entries[i].blue - colour.blue;
        int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}
