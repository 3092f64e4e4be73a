// SPDX-License-Identifier: GPL-3.0-or-later
// The held chord before the adult options: when it completes, when letting go ends
// it, and the ring that fills while it is held.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/OptionsHold.h"
#include "graphics/DibG.h"
#include "graphics/DirtyList.h"

namespace {

using Outcome = OptionsHold::Outcome;

// The hold starts at time 0 and each tick passes the time and whether the chord is still held.
// 2999 is still Holding and exactly 3000 completes. After Complete or LetGo the hold is inactive,
// and later ticks give None even when held.
TEST(OptionsHoldTest, OnlyAHoldOfThreeSecondsCompletes) {
    struct Case {
        std::string name;
        std::vector<std::pair<uint32_t, bool>> ticks;  // time, still held
        std::vector<Outcome> outcomes;
    };
    const std::vector<Case> cases = {
        {"held 3 s", {{1000, true}, {2999, true}, {3000, true}, {3100, true}},
         {Outcome::Holding, Outcome::Holding, Outcome::Complete, Outcome::None}},
        {"let go after 1 s", {{1000, true}, {1000, false}, {3000, true}},
         {Outcome::Holding, Outcome::LetGo, Outcome::None}},
        {"let go a moment before", {{2999, false}, {3000, true}}, {Outcome::LetGo, Outcome::None}},
    };
    for (const Case& c : cases) {
        OptionsHold hold;
        hold.Start(0, {100, 100});
        std::vector<Outcome> outcomes;
        for (auto [at, held] : c.ticks) outcomes.push_back(hold.Tick(at, held));
        EXPECT_EQ(outcomes, c.outcomes) << c.name;
        EXPECT_FALSE(hold.Active()) << c.name;
    }
}

// The second Start at 2000 does not restart the clock, so the hold still completes at 3000,
// counted from the first Start.
TEST(OptionsHoldTest, ARepeatedKeyDoesNotStartTheHoldAgain) {
    OptionsHold hold;
    hold.Start(0, {100, 100});
    hold.Start(2000, {100, 100});
    EXPECT_EQ(hold.Tick(3000, true), Outcome::Complete);
}

TEST(OptionsHoldTest, TheRingFillsClockwiseFromTwelveRoundThePointer) {
    CDibG::SetDibOrientation(kDibTopDown);
    CDibG surface;
    surface.Create(200, 200, nullptr);
    OptionsHold hold;
    hold.Start(0, {100, 100});
    const Rect ring = hold.RingRect();
    // The ring box reaches one pixel above and left of centre minus kRadius, and ends two pixels
    // past centre plus kRadius.
    EXPECT_EQ(ring, (Rect{100 - OptionsHold::kRadius - 1, 100 - OptionsHold::kRadius - 1,
                          100 + OptionsHold::kRadius + 2, 100 + OptionsHold::kRadius + 2}));
    // The radius at the middle of the ring's thickness, where the probes sample.
    const int mid = OptionsHold::kRadius - OptionsHold::kThickness / 2;
    struct Probe {
        uint32_t at;
        int x, y;
        uint8_t colour;
    };
    // Times are fractions of the 3000 ms hold: 750 is a quarter, 1600 is past half and 2900 is
    // nearly full. Each probe draws on a surface freshly filled with 9, so 9 means the ring did
    // not paint that pixel.
    const Probe probes[] = {
        {750, 100 + mid, 100 + 2, OptionsHold::kEmpty},    // a quarter done: three o'clock not yet
        {750, 100 + 2, 100 - mid, OptionsHold::kFilled},   // just past twelve
        {1600, 100 + mid, 100 + 2, OptionsHold::kFilled},  // past half: three o'clock filled
        {1600, 100 - mid, 100 - 2, OptionsHold::kEmpty},   // nine o'clock not yet
        {2900, 100 - mid, 100 - 4, OptionsHold::kFilled},  // nearly full
        {750, 100, 100, 9},                                // the middle: untouched
        {750, 100 + OptionsHold::kRadius, 100, OptionsHold::kEdge},
    };
    for (const Probe& p : probes) {
        surface.Fill(9);
        // The dirty list covers the whole surface, so Draw may paint anywhere in it.
        DirtyList dirty{{0, 0, 200, 200}};
        dirty.Add({0, 0, 200, 200});
        hold.Draw(surface, dirty, p.at);
        EXPECT_EQ(surface.GetPixelXY(p.x, p.y), p.colour) << p.at << " at " << p.x << "," << p.y;
    }
    // Letting go ends the hold and empties the ring's rectangle.
    hold.Tick(100, false);
    EXPECT_TRUE(hold.RingRect().IsEmpty());
}

}  // namespace
