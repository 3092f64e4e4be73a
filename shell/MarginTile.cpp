// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MarginTile.h"

#include <cstdlib>

std::vector<Rgb> MarginTile() {
    std::vector<Rgb> tile(32 * 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Manhattan distance from (16,16): for example (20,18) is 4+2=6 away and takes the
            // middle colour, while (0,0) is 32 away and keeps the base colour.
            int distance = std::abs(x - 16) + std::abs(y - 16);  // a diamond around the centre
            Rgb colour{40, 52, 96};
            if (distance < 12) colour = {52, 68, 120};
            if (distance < 5) colour = {72, 92, 150};
            tile[static_cast<size_t>(y) * 32 + x] = colour;
        }
    }
    return tile;
}
