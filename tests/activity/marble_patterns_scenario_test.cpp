// SPDX-License-Identifier: GPL-3.0-or-later
// Marbles a colour-blind child can tell apart: the eight marbles of free walk's map,
// as the whole program shows them on the default data, seen through a simulation of
// protanopia and deuteranopia (Machado, Oliveira and Fernandes 2009, full
// severity). Plain, the closest two differ far less for such a child than for
// anyone else; with "Patterns on marbles" every two differ at least as much as the
// closest two do for normal vision. The clue board shows the goal marble, with its
// pattern when patterns are on.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>

#include "tests/activity/ScenarioSupport.h"

namespace {

using acttest::Number;
using namespace scenario;

constexpr uint32_t kPatternSeed = 5;
constexpr int kIconHalf = 8;  // map icons are 16 pixels square, centred on the cell

using Matrix = std::array<std::array<double, 3>, 3>;
struct Vision {
    const char* name;
    Matrix matrix;
};
constexpr Vision kNormal{"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}};
constexpr Vision kProtanopia{
    "protanopia", {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}};
constexpr Vision kDeuteranopia{
    "deuteranopia", {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}};

double Linear(uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

struct Lab {
    double l, a, b;
};

double LabF(double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; }

// A screen colour as someone with that vision sees it, in CIE L*a*b* (D65).
Lab Seen(Rgb colour, const Vision& vision) {
    const std::array<double, 3> in{Linear(colour.red), Linear(colour.green), Linear(colour.blue)};
    std::array<double, 3> rgb{};
    for (size_t i = 0; i < 3; ++i) {
        for (size_t j = 0; j < 3; ++j) rgb[i] += vision.matrix[i][j] * in[j];
        rgb[i] = std::clamp(rgb[i], 0.0, 1.0);
    }
    const double x = (0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2]) / 0.95047;
    const double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    const double z = (0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2]) / 1.08883;
    return {116 * LabF(y) - 16, 500 * (LabF(x) - LabF(y)), 200 * (LabF(y) - LabF(z))};
}

double DeltaE(const Lab& p, const Lab& q) { return std::hypot(p.l - q.l, p.a - q.a, p.b - q.b); }

// How different two marbles look: the mean colour difference (CIE76) between the
// pixels at the same places of their map icons.
double Difference(const Picture& shot, Point a, Point b, const Vision& vision) {
    double sum = 0;
    int count = 0;
    for (int dy = -kIconHalf; dy < kIconHalf; ++dy) {
        for (int dx = -kIconHalf; dx < kIconHalf; ++dx) {
            sum += DeltaE(Seen(shot.At(a.x + dx, a.y + dy), vision), Seen(shot.At(b.x + dx, b.y + dy), vision));
            ++count;
        }
    }
    return sum / count;
}

struct Closest {
    double difference = 1e9;
    int first = -1, second = -1;
};

Closest ClosestPair(const Picture& shot, const std::map<int, Point>& marbles, const Vision& vision) {
    Closest closest;
    for (auto a = marbles.begin(); a != marbles.end(); ++a) {
        for (auto b = std::next(a); b != marbles.end(); ++b) {
            const double d = Difference(shot, a->second, b->second, vision);
            if (d < closest.difference) closest = {d, a->first, b->first};
        }
    }
    return closest;
}

class MarblePatterns : public ::testing::Test {
protected:
    void SetUp() override {
        if (!DefaultDataBuilt()) GTEST_SKIP() << "the default data is not built next to the program";
        PrepareData(dir.Path());
    }

    struct Map {
        Picture shot;
        std::map<int, Point> marbles;  // colour: the centre of its map icon
    };

    // Free walk's first picture: the eight marbles laid on the map.
    Map FreeWalkMap(const std::string& name, const std::vector<std::string>& arguments) {
        ProgramRun run = RunScript(dir.Path(), name, "wait 3000\nshot " + dir.File(name + ".png") + "\n", kPatternSeed,
                                   arguments);
        EXPECT_EQ(run.result.status, 0) << run.result.err;
        Map map;
        if (auto shot = ReadPng(dir.File(name + ".png"))) map.shot = *shot;
        for (const std::string& lay : run.Events("lay")) {
            const int x = Number(lay, "x"), y = Number(lay, "y");
            map.marbles[Number(lay, "colour")] = {400 + 28 * x, 270 - 28 * y};
        }
        return map;
    }

    test::TempDir dir;
};

TEST_F(MarblePatterns, EveryTwoMarblesDifferClearlyForAColourBlindChild) {
    const Map plain = FreeWalkMap("plain", {});
    const Map patterned = FreeWalkMap("patterned", {"--option", "patterns=on"});
    ASSERT_EQ(plain.marbles.size(), 8u);
    ASSERT_EQ(patterned.marbles, plain.marbles) << "the same seed lays the same marbles";
    ASSERT_GT(plain.shot.width, 0);
    ASSERT_GT(patterned.shot.width, 0);

    // The bar: the closest two marbles as normal vision sees them without patterns.
    const Closest bar = ClosestPair(plain.shot, plain.marbles, kNormal);
    std::printf("closest pair, %s vision, plain: colours %d and %d, %.1f\n", kNormal.name, bar.first, bar.second,
                bar.difference);
    for (const Vision& vision : {kProtanopia, kDeuteranopia}) {
        const Closest without = ClosestPair(plain.shot, plain.marbles, vision);
        const Closest with = ClosestPair(patterned.shot, patterned.marbles, vision);
        std::printf("closest pair, %s: plain colours %d and %d, %.1f; patterned colours %d and %d, %.1f\n",
                    vision.name, without.first, without.second, without.difference, with.first, with.second,
                    with.difference);
        EXPECT_LT(without.difference, bar.difference) << vision.name << ": plain marbles are harder to tell apart";
        EXPECT_GE(with.difference, bar.difference)
            << vision.name << ": colours " << with.first << " and " << with.second << " are too alike";
    }
}

TEST_F(MarblePatterns, TheMapAndTheViewStayAsTheyWereWithPatternsOff) {
    const Map plain = FreeWalkMap("plain", {});
    const Map off = FreeWalkMap("off", {"--option", "patterns=off"});
    const Map patterned = FreeWalkMap("patterned", {"--option", "patterns=on"});
    const Rect screen{0, 0, 640, 480};
    EXPECT_EQ(plain.shot.Differences(off.shot, screen), 0);
    // Patterns change the marbles and nothing else on the map.
    for (const auto& [colour, centre] : plain.marbles) {
        const Rect icon{centre.x - kIconHalf, centre.y - kIconHalf, centre.x + kIconHalf, centre.y + kIconHalf};
        EXPECT_GT(plain.shot.Differences(patterned.shot, icon), 10) << "colour " << colour;
    }
    const Rect map{380, 50, 620, 300};
    int outside = plain.shot.Differences(patterned.shot, map);
    for (const auto& [colour, centre] : plain.marbles) {
        outside -= plain.shot.Differences(patterned.shot, {centre.x - kIconHalf, centre.y - kIconHalf,
                                                           centre.x + kIconHalf, centre.y + kIconHalf});
    }
    EXPECT_EQ(outside, 0);
}

// The clue board of guided walk's first puzzle: seed 11 asks for the yellow marble,
// seed 5 for the kite.
TEST_F(MarblePatterns, TheClueBoardShowsTheGoalMarbleWithItsPattern) {
    constexpr int kYellow = 2;
    constexpr int kMarbleMainEntry = 26;  // the palette's pair of marble colour c: 26 + 2c, 27 + 2c
    const Rgb yellow = PaletteColour(dir.Path(), kMarbleMainEntry + 2 * kYellow);
    // The picture's place: above the two lines, in the first of three.
    const Rect picture{159, 334, 181, 356};
    const std::string script = "wait 4000\nclick 608 24\nwait 6000\n";
    auto board = [&](const std::string& name, uint32_t seed, const char* patterns) {
        ProgramRun run = RunScript(dir.Path(), name, script + "shot " + dir.File(name + ".png") + "\n", seed,
                                   {"--option", std::string("patterns=") + patterns});
        EXPECT_EQ(run.result.status, 0) << run.result.err;
        return ReadPng(dir.File(name + ".png")).value_or(Picture{});
    };
    const Picture plain = board("plain", 11, "off");
    const Picture patterned = board("patterned", 11, "on");
    const Picture kite = board("kite", 5, "on");
    EXPECT_GT(plain.Count(picture, yellow), 120);
    EXPECT_GT(patterned.Count(picture, yellow), 80);
    EXPECT_GT(plain.Differences(patterned, picture), 40) << "the star on the yellow marble";
    EXPECT_EQ(kite.Count(picture, yellow), 0) << "no marble for an object's clue";
}

}  // namespace
