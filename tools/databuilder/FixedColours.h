// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The palette entries whose colours are fixed before the art is quantised: the
// colours of the colour codes (so that texts find their colours), the nine marble
// colour pairs that colour remaps switch between, and the trail colours. Every other
// entry of 10..245 is chosen from the art.
//
// None of them equals one of the display's twenty static colours (entries 0..9 and
// 246..255): a nearest-colour remap over all 256 entries would otherwise move a
// picture's pixels onto a static entry, and black onto the transparent index 0.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "titledata/Goals.h"
#include "tools/databuilder/ModuleData.h"

namespace databuilder {

inline constexpr int kFirstTitleEntry = 10;
inline constexpr int kLastTitleEntry = 245;

// A marble of colour c is drawn with entries kMarbleMain + 2c and kMarbleLight + 2c;
// the pictures are painted in colour 0 and remapped.
inline constexpr int kMarbleMain = 26;
inline constexpr int kMarbleLight = 27;
inline constexpr int kMarbleColourCount = titledata::kMarbleColours;
// Footprints and arrows of the route trail, and the same once walked.
inline constexpr int kTrailMain = 46;
inline constexpr int kTrailLight = 47;
inline constexpr int kWalkedTrailMain = 48;
inline constexpr int kWalkedTrailLight = 49;
// Entries that colour remaps rewrite: no picture uses them except for the colours
// they hold.
inline constexpr int kFirstRemapEntry = kMarbleMain;
inline constexpr int kLastRemapEntry = kWalkedTrailLight;

struct FixedColour {
    int index;
    Rgba colour;
    std::string_view name;
};

// The marble colours' names, in the order of their numbers (titledata/Goals.h);
// spoken and written names of marble colour c follow this order.
using titledata::kMarbleColourNames;

Rgba MarbleMainColour(int colour);
Rgba MarbleLightColour(int colour);
Rgba TrailColour(bool light);

// Every fixed entry, by index.
const std::vector<FixedColour>& FixedColours();

// The display's twenty static colours, entries 0..9 and 246..255.
const std::array<Rgba, 20>& StaticColours();

}  // namespace databuilder
