// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the marbles' pictures are in the activity's data (module-relative sprite
// numbers), for the data builder that makes them and the activity that shows them.
// A marble's set of pictures is a map icon at `icon` and its pictures in the view
// at icon - 1 + size step (size steps 2..13).
//
// The plain marble is drawn in colour 0 and recoloured for the others. With
// "Patterns on marbles" each colour has a set of its own that wears the colour's
// pattern (still drawn in colour 0's pair and recoloured the same way), and the
// clue board shows a larger picture of a go-to puzzle's goal marble.

#include <cstdint>

#include "titledata/Goals.h"

namespace titledata {

inline constexpr int16_t kPlainMarbleIcon = 67;
inline constexpr int16_t kPatternedMarbleIcons = 441;  // + 16 * colour
inline constexpr int16_t kPatternedMarbleStride = 16;

// The clue board's goal pictures: the plain marble (recoloured), then each colour's
// patterned one.
inline constexpr int16_t kBoardMarble = 600;
inline constexpr int16_t kBoardPatternedMarbles = 601;  // + colour
inline constexpr int kBoardMarbleSize = 22;

constexpr int16_t MarbleIcon(int16_t colour, bool patterns) {
    if (!patterns || colour < 0 || colour >= kMarbleColours) return kPlainMarbleIcon;
    return static_cast<int16_t>(kPatternedMarbleIcons + kPatternedMarbleStride * colour);
}

constexpr int16_t BoardMarble(int16_t colour, bool patterns) {
    if (!patterns || colour < 0 || colour >= kMarbleColours) return kBoardMarble;
    return static_cast<int16_t>(kBoardPatternedMarbles + colour);
}

}  // namespace titledata
