// SPDX-License-Identifier: GPL-3.0-or-later
// When a switch press counts: the acceptance time (held long enough) and the
// ignore time (too soon after one that counted, or after what it started ended),
// played as timelines of switch edges.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sprites/scan/SwitchTiming.h"

namespace {

// One thing that happens to the switches at a time: a switch down or up, a look
// (Due) or the end of what the last press started.
struct Step {
    // Down and Up press and release a switch, Look asks the timing whether a hold has come due,
    // and Ended marks the end of what the last counted press started.
    enum Kind { Down, Up, Look, Ended } kind;
    uint32_t at;
    // Defaults to switch 1, so most steps in the cases below need not name it.
    int which = 1;
};

// The presses that counted: switch and time.
struct Counted {
    int which;
    uint32_t at;
    // The defaulted comparison lets EXPECT_EQ compare whole vectors of counted presses.
    bool operator==(const Counted&) const = default;
};

// Plays one timeline on a fresh timing. A press counts in one of two ways: Down returns true when
// it counts at once, or a later Due returns the held switch's number (0 when nothing is due).
std::vector<Counted> Play(SwitchTimes times, const std::vector<Step>& steps) {
    SwitchTiming timing;
    timing.Set(times);
    std::vector<Counted> counted;
    for (const Step& s : steps) {
        switch (s.kind) {
            case Step::Down:
                if (timing.Down(s.which, s.at)) counted.push_back({s.which, s.at});
                break;
            case Step::Up: timing.Up(s.which); break;
            case Step::Look:
                if (int which = timing.Due(s.at)) counted.push_back({which, s.at});
                break;
            case Step::Ended: timing.ActionEnded(s.at); break;
        }
    }
    return counted;
}

// A look every 10 ms from..to, as the frame step does.
std::vector<Step> Looks(uint32_t from, uint32_t to) {
    std::vector<Step> looks;
    // The end time is included, so Looks(100, 300) gives 21 looks. Where Join puts two pieces
    // together, their shared time is looked at twice, and the cases still expect at most one
    // count.
    for (uint32_t t = from; t <= to; t += 10) looks.push_back({Step::Look, t});
    return looks;
}

std::vector<Step> Join(std::vector<std::vector<Step>> parts) {
    std::vector<Step> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Worked example from the table: with accept 500, a Down at 100 is counted by the look at 600 (100
// + 500). With ignore 500 and Ended at 1000, the press at 1100 is ignored but the one at 1600
// counts, so the full ignore time already counts as past. With both times set, the second hold
// (down at 360) would come due at 560, which is inside the ignore time that runs until 800 after
// the count at 300, so only the press at 900 counts, at 1100.
TEST(SwitchTimingTest, PressesCountAsTheTimesSay) {
    using S = Step;
    struct Case {
        std::string name;
        SwitchTimes times;
        std::vector<Step> steps;
        std::vector<Counted> counted;
    };
    const std::vector<Case> cases = {
        {"no times: every press as it comes, repeats too",
         {0, 0},
         {{S::Down, 100}, {S::Down, 130}, {S::Up, 140}, {S::Down, 150, 2}},
         {{1, 100}, {1, 130}, {2, 150}}},
        {"accept 500: a 200 ms tap does nothing",
         {500, 0},
         Join({{{S::Down, 100}}, Looks(100, 300), {{S::Up, 300}}, Looks(300, 1500)}),
         {}},
        {"accept 500: a 700 ms hold counts once, when it reaches 500",
         {500, 0},
         Join({{{S::Down, 100}}, Looks(100, 800), {{S::Up, 800}}, Looks(800, 1500)}),
         {{1, 600}}},
        {"accept 500: a held key's repeated presses do not start the hold again",
         {500, 0},
         Join({{{S::Down, 100}}, Looks(100, 400), {{S::Down, 400}}, Looks(400, 700)}),
         {{1, 600}}},
        {"accept 500: two taps of 300 ms do not add up",
         {500, 0},
         Join({{{S::Down, 100}}, Looks(100, 400), {{S::Up, 400}, {S::Down, 410}}, Looks(410, 710), {{S::Up, 710}},
               Looks(710, 2000)}),
         {}},
        {"accept 200: each switch has its own hold",
         {200, 0},
         Join({{{S::Down, 100, 1}, {S::Down, 150, 2}}, Looks(150, 400)}),
         {{1, 300}, {2, 350}}},
        {"ignore 500: a double 100 ms later does nothing, a press 600 ms later counts",
         {0, 500},
         {{S::Down, 100}, {S::Up, 110}, {S::Down, 200}, {S::Up, 210}, {S::Down, 700}},
         {{1, 100}, {1, 700}}},
        {"ignore 500: counted from the end of what the press started",
         {0, 500},
         {{S::Down, 100}, {S::Ended, 1000}, {S::Down, 1100}, {S::Down, 1600}},
         {{1, 100}, {1, 1600}}},
        {"ignore 500: the first press of all counts",
         {0, 500},
         {{S::Down, 0}},
         {{1, 0}}},
        {"accept and ignore together: a second hold inside the ignore time does nothing",
         {200, 500},
         Join({{{S::Down, 100}}, Looks(100, 350), {{S::Up, 350}, {S::Down, 360}}, Looks(360, 700), {{S::Up, 700},
               {S::Down, 900}}, Looks(900, 1200)}),
         {{1, 300}, {1, 1100}}},
        {"a switch that is neither 1 nor 2 is nothing",
         {0, 0},
         {{S::Down, 100, 0}, {S::Down, 100, 3}},
         {}},
    };
    // The case name is printed with a failure to show which timeline broke.
    for (const Case& c : cases) EXPECT_EQ(Play(c.times, c.steps), c.counted) << c.name;
}

TEST(SwitchTimingTest, AResetForgetsHoldsButNotTheIgnoreTime) {
    SwitchTiming timing;
    timing.Set({300, 1000});
    EXPECT_FALSE(timing.Down(1, 0));
    EXPECT_TRUE(timing.Holding());
    timing.Reset();
    EXPECT_FALSE(timing.Holding());
    // The hold started at 0 would come due at 300. Reset dropped it, so nothing is due even at
    // 1000.
    EXPECT_EQ(timing.Due(1000), 0);
    EXPECT_FALSE(timing.Down(1, 1000));
    // The new hold comes due at 1000 + 300.
    EXPECT_EQ(timing.Due(1300), 1);
    EXPECT_FALSE(timing.Down(2, 1400));
    // This press would come due at 1700, but the ignore time runs from the count at 1300 until
    // 2300.
    EXPECT_EQ(timing.Due(1700), 0) << "inside the ignore time of the press at 1300";
    EXPECT_FALSE(timing.Holding());
}

}  // namespace
