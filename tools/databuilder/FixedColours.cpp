// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/FixedColours.h"

namespace databuilder {

namespace {

// Every fixed and static colour is built here with alpha 255, so none of them is partly
// transparent.
constexpr Rgba kOpaque(uint8_t r, uint8_t g, uint8_t b) { return Rgba{r, g, b, 255}; }

// Indexed by marble colour number c, in the order of kMarbleColourNames; each entry is paired by
// index with kMarbleLights, and MakeFixedColours writes it to palette entry kMarbleMain + 2c.
constexpr std::array<Rgba, kMarbleColourCount> kMarbleMains = {
    kOpaque(214, 38, 38),   kOpaque(242, 128, 18),  kOpaque(246, 206, 28), kOpaque(44, 164, 58),
    kOpaque(38, 98, 214),   kOpaque(136, 62, 190),  kOpaque(236, 98, 168), kOpaque(222, 224, 232),
    kOpaque(132, 82, 40),
};
// The light partner of the main colour at the same index, written to entry kMarbleLight + 2c.
constexpr std::array<Rgba, kMarbleColourCount> kMarbleLights = {
    kOpaque(255, 140, 128), kOpaque(255, 198, 112), kOpaque(255, 244, 150), kOpaque(146, 226, 136),
    kOpaque(136, 180, 255), kOpaque(202, 152, 238), kOpaque(255, 184, 218), kOpaque(250, 250, 253),
    kOpaque(198, 146, 96),
};

// Shared by MakeFixedColours and TrailColour, so the trail's palette entries and the colour
// TrailColour returns always agree.
constexpr Rgba kTrailColour = kOpaque(238, 112, 24);
constexpr Rgba kTrailLightColour = kOpaque(255, 214, 120);

// Builds the list in index order: the ten colour-code entries 10..19, then the interleaved marble
// pairs, then the four trail entries.
std::vector<FixedColour> MakeFixedColours() {
    // The colour codes' colours, each a step away from the static colour it matches.
    std::vector<FixedColour> fixed = {
        {10, kOpaque(4, 4, 6), "code 0 black"},       {11, kOpaque(252, 252, 250), "code 14 white"},
        {12, kOpaque(252, 250, 4), "code 1 yellow"},  {13, kOpaque(250, 4, 4), "code 2 red"},
        {14, kOpaque(250, 4, 250), "code 6 magenta"}, {15, kOpaque(4, 4, 250), "code 7 blue"},
        {16, kOpaque(4, 250, 4), "code 8 green"},     {17, kOpaque(4, 126, 4), "code 9 dark green"},
        {18, kOpaque(4, 250, 250), "code 12 cyan"},   {19, kOpaque(126, 126, 130), "code 13 grey"},
    };
    // Main and light entries interleave. For example, c = 3 takes entries 32 and 33. With the nine
    // colours of the tables, the last pair, c = 8, takes 42 and 43.
    for (int c = 0; c < kMarbleColourCount; ++c) {
        fixed.push_back({kMarbleMain + 2 * c, kMarbleMains[c], kMarbleColourNames[c]});
        fixed.push_back({kMarbleLight + 2 * c, kMarbleLights[c], kMarbleColourNames[c]});
    }
    // The trail entries 46..49 end the list; the last of them, kWalkedTrailLight, is also
    // kLastRemapEntry.
    fixed.push_back({kTrailMain, kTrailColour, "trail"});
    fixed.push_back({kTrailLight, kTrailLightColour, "trail light"});
    fixed.push_back({kWalkedTrailMain, kOpaque(150, 140, 128), "walked trail"});
    fixed.push_back({kWalkedTrailLight, kOpaque(208, 202, 192), "walked trail light"});
    return fixed;
}

}  // namespace

// at() throws std::out_of_range for a colour outside 0..kMarbleColourCount - 1 instead of reading
// past the table.
Rgba MarbleMainColour(int colour) { return kMarbleMains.at(static_cast<size_t>(colour)); }
Rgba MarbleLightColour(int colour) { return kMarbleLights.at(static_cast<size_t>(colour)); }
Rgba TrailColour(bool light) { return light ? kTrailLightColour : kTrailColour; }

// Built on the first call only; the function-local static's initialisation is thread-safe, and
// every later call returns the same vector.
const std::vector<FixedColour>& FixedColours() {
    static const std::vector<FixedColour> fixed = MakeFixedColours();
    return fixed;
}

const std::array<Rgba, 20>& StaticColours() {
    // A constexpr static, so the returned reference stays valid for the whole run.
    static constexpr std::array<Rgba, 20> kStatic = {
        kOpaque(0, 0, 0),       kOpaque(128, 0, 0),     kOpaque(0, 128, 0),     kOpaque(128, 128, 0),
        kOpaque(0, 0, 128),     kOpaque(128, 0, 128),   kOpaque(0, 128, 128),   kOpaque(192, 192, 192),
        kOpaque(192, 220, 192), kOpaque(166, 202, 240), kOpaque(255, 251, 240), kOpaque(160, 160, 164),
        kOpaque(128, 128, 128), kOpaque(255, 0, 0),     kOpaque(0, 255, 0),     kOpaque(255, 255, 0),
        kOpaque(0, 0, 255),     kOpaque(255, 0, 255),   kOpaque(0, 255, 255),   kOpaque(255, 255, 255),
    };
    return kStatic;
}

}  // namespace databuilder
