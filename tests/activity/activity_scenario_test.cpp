// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program playing the activity, driven by scripted headless runs: a walk
// onto a marble by clicking the buttons, the same walk with single-switch scanning
// only, and the repeatability of a seeded run. The title data is the default data
// built next to the program when it is there, else the small test module.

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "activity/PanelButton.h"
#include "resources/PrefsFormat.h"
#include "tests/activity/ActivityFixture.h"
#include "tests/activity/ScenarioSupport.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using acttest::Field;
using namespace scenario;

// ---- The walk ----

constexpr Rect kView{19, 50, 348, 296};
constexpr Rect kMap{380, 40, 640, 300};

struct Laid {
    int x, y, colour;
};

std::vector<Laid> LaidMarbles(const ProgramRun& run) {
    std::vector<Laid> out;
    for (const auto& line : run.Events("lay")) {
        out.push_back({Number(line, "x"), Number(line, "y"), Number(line, "colour")});
    }
    return out;
}

// From (4, 4) facing north: turn left and back right, walk along column 4, turn, walk
// along the row to a marble of a colour other than 0, crossing no other marble.
struct Walk {
    std::vector<int> buttons;
    Laid target{};
    int endFacing = 0;
};

std::optional<Walk> PlanWalk(const std::vector<Laid>& marbles) {
    auto marbleAt = [&](int x, int y) {
        return std::any_of(marbles.begin(), marbles.end(), [&](const Laid& m) { return m.x == x && m.y == y; });
    };
    std::optional<Walk> best;
    for (const Laid& m : marbles) {
        if (m.colour == 0) continue;
        Walk walk{{DirectionButton::kTurnLeft, DirectionButton::kTurnRight}, m, 0};
        bool clear = true;
        const int dy = m.y - 4, dx = m.x - 4;
        if (dy < 0) {
            walk.buttons.insert(walk.buttons.end(), {DirectionButton::kTurnRight, DirectionButton::kTurnRight});
            walk.endFacing = 2;
        }
        for (int k = 1; k <= std::abs(dy); ++k) {
            walk.buttons.push_back(DirectionButton::kForward);
            if (marbleAt(4, 4 + (dy > 0 ? k : -k)) && !(dx == 0 && k == std::abs(dy))) clear = false;
        }
        if (dx != 0) {
            const bool east = dx > 0;
            const bool facingNorth = walk.endFacing == 0;
            walk.buttons.push_back(east == facingNorth ? DirectionButton::kTurnRight : DirectionButton::kTurnLeft);
            walk.endFacing = east ? 1 : 3;
        }
        for (int k = 1; k <= std::abs(dx); ++k) {
            walk.buttons.push_back(DirectionButton::kForward);
            if (k < std::abs(dx) && marbleAt(4 + (dx > 0 ? k : -k), m.y)) clear = false;
        }
        if (clear && (!best || walk.buttons.size() < best->buttons.size())) best = walk;
    }
    return best;
}

class ActivityScenario : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareData(dir.Path());
        RecordProperty("data", DefaultDataBuilt() ? "default" : "test module");
    }

    // A seed whose field gives a walk of the kind PlanWalk makes, with its field.
    std::optional<std::pair<uint32_t, Walk>> ChooseWalk() {
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            ProgramRun look = RunScript(dir.Path(), "look", "wait 3000\nkey q ctrl\n", seed);
            if (look.result.status != 0) {
                ADD_FAILURE() << look.result.err;
                return std::nullopt;
            }
            if (auto walk = PlanWalk(LaidMarbles(look))) return std::make_pair(seed, *walk);
        }
        return std::nullopt;
    }

    // Checks a walk's trace: one move per press with the buttons in order, the
    // walker on the target, the marble collected there in its colour.
    void ExpectWalked(const ProgramRun& run, const Walk& walk) {
        auto moves = run.Events("move");
        ASSERT_EQ(moves.size(), walk.buttons.size()) << run.result.err;
        EXPECT_TRUE(run.Events("refused").empty());
        for (size_t i = 0; i < moves.size(); ++i) EXPECT_EQ(Number(moves[i], "button"), walk.buttons[i]) << i;
        EXPECT_EQ(Number(moves.back(), "x"), walk.target.x);
        EXPECT_EQ(Number(moves.back(), "y"), walk.target.y);
        EXPECT_EQ(Number(moves.back(), "facing"), walk.endFacing);
        auto collected = run.Events("collect");
        ASSERT_EQ(collected.size(), 1u);
        EXPECT_EQ(Number(collected[0], "x"), walk.target.x);
        EXPECT_EQ(Number(collected[0], "y"), walk.target.y);
        EXPECT_EQ(Number(collected[0], "colour"), walk.target.colour);
        EXPECT_EQ(run.Events("leave").size(), 1u);
    }

    test::TempDir dir;
};

TEST_F(ActivityScenario, ClickingTheButtonsWalksOntoAMarbleWhichIsCollected) {
    auto chosen = ChooseWalk();
    ASSERT_TRUE(chosen) << "no seed gave a plain walk to a marble";
    // Plain variables, not a structured binding: clang 14 cannot capture bindings in lambdas.
    const uint32_t seed = chosen->first;
    const Walk& walk = chosen->second;
    const std::string d = dir.Path();
    auto script = [&](const std::string& timed) {
        std::ostringstream s;
        s << timed << "wait 3000\nshot " << d << "start.png\n";
        for (size_t i = 0; i < walk.buttons.size(); ++i) {
            const Point p = ButtonPoint(d, walk.buttons[i]);
            s << "click " << p.x << " " << p.y << "\nwait 200\n";
            if (i == 1) s << "shot " << d << "turned.png\n";
        }
        s << "wait 1000\nshot " << d << "end.png\nwait 4000\nkey q ctrl\n";
        return s.str();
    };
    ProgramRun first = RunScript(d, "walk", script(""), seed);
    ASSERT_EQ(first.result.status, 0) << first.result.err;
    ExpectWalked(first, walk);

    // The same run again, now with pictures taken while the collect plays out.
    const uint32_t collectedAt = static_cast<uint32_t>(Number(first.Events("collect")[0], "t"));
    std::ostringstream timed;
    constexpr int kShots = 24;
    for (int k = 0; k < kShots; ++k) timed << "shot-at " << collectedAt + 150 * k << " " << d << "c" << k << ".png\n";
    ProgramRun second = RunScript(d, "again", script(timed.str()), seed);
    ASSERT_EQ(second.result.status, 0) << second.result.err;
    EXPECT_EQ(second.trace, first.trace);

    auto start = ReadPng(d + "start.png");
    auto end = ReadPng(d + "end.png");
    ASSERT_TRUE(start && end);
    // The walker went elsewhere: the view shows another part of the field, and the
    // map shows the marker elsewhere and one marble fewer.
    EXPECT_GT(end->Differences(*start, kView), 500);
    EXPECT_GT(end->Differences(*start, kMap), 50);

    // The collect sound is in what was played.
    auto sound = SoundSamples(d, 4050);
    ASSERT_FALSE(sound.empty());
    EXPECT_TRUE(Contains(Recording(d + "walk.wav"), sound));

    // The shirt took the marble's colour for a while, then its own again.
    const Rgb shirt = PaletteColour(d, acttest::kShirtIndex + 2 * walk.target.colour);
    const int after = end->Count(kView, shirt);
    int most = 0;
    for (int k = 0; k < kShots; ++k) {
        auto picture = ReadPng(d + "c" + std::to_string(k) + ".png");
        ASSERT_TRUE(picture) << k;
        most = std::max(most, picture->Count(kView, shirt));
    }
    EXPECT_GT(most, after + 50) << "the shirt never showed colour " << walk.target.colour;
}

TEST_F(ActivityScenario, TheSameWalkWithTheSpaceBarAloneWhileScanning) {
    auto chosen = ChooseWalk();
    ASSERT_TRUE(chosen);
    // Plain variables, not a structured binding: clang 14 cannot capture bindings in lambdas.
    const uint32_t seed = chosen->first;
    const Walk& walk = chosen->second;
    GeneralPrefs prefs;
    prefs.switchInput = 1;
    prefs.scanRate = 8;  // 1200 ms a target
    auto general = EncodeGeneralPrefs(prefs);
    std::vector<uint8_t> bytes(general.begin(), general.end());
    bytes.resize(bytes.size() + 44, 0);
    test::WriteBytes(dir.File("Zozoziv.PRF"), bytes);

    // Free walk scans hot spot 1, then turn left, forward, turn right, ...
    auto position = [](int button) {
        switch (button) {
            case DirectionButton::kTurnLeft: return 1;
            case DirectionButton::kForward: return 2;
            default: return 3;
        }
    };
    // Scanning off and on again starts the scan at its first target (hot spot 1),
    // which it holds 3 s longer than the others; so does every press. Each press
    // comes in the middle of its target's turn.
    std::string script = "wait 8000\nkey s ctrl alt\nkey s ctrl alt\n";
    for (int button : walk.buttons) {
        script += "wait " + std::to_string(3000 + 1200 * position(button) + 600) + "\nkey space\n";
    }
    script += "wait 1000\nkey q ctrl\n";
    ProgramRun run = RunScript(dir.Path(), "scan", script, seed);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    ExpectWalked(run, walk);
}

TEST_F(ActivityScenario, ASeededRunRepeatsItsTraceAndPicturesExactly) {
    const std::string d = dir.Path();
    const Point forward = ButtonPoint(d, DirectionButton::kForward);
    const Point right = ButtonPoint(d, DirectionButton::kTurnRight);
    auto script = [&](const std::string& tag) {
        std::ostringstream s;
        s << "wait 3000\nshot " << d << tag << "1.png\nclick " << right.x << " " << right.y << "\nclick " << forward.x
          << " " << forward.y << "\nwait 500\nshot " << d << tag << "2.png\nkey q ctrl\n";
        return s.str();
    };
    ProgramRun a = RunScript(d, "a", script("a"), 1234);
    ProgramRun b = RunScript(d, "b", script("b"), 1234);
    ProgramRun other = RunScript(d, "o", script("o"), 4321);
    ASSERT_EQ(a.result.status, 0) << a.result.err;
    ASSERT_EQ(b.result.status, 0) << b.result.err;
    ASSERT_FALSE(a.trace.empty());
    EXPECT_EQ(a.trace, b.trace);
    EXPECT_EQ(test::ReadBytes(d + "a1.png"), test::ReadBytes(d + "b1.png"));
    EXPECT_EQ(test::ReadBytes(d + "a2.png"), test::ReadBytes(d + "b2.png"));
    // Another seed lays another field.
    EXPECT_NE(a.Events("lay"), other.Events("lay"));
    EXPECT_EQ(a.Events("move").size(), 2u);
}

TEST(ActivityExit, TheExitButtonEndsTheProgramAndSavesThePreferences) {
    test::TempDir dir;
    acttest::WriteActivityModule(dir.Path());
    const int middle = acttest::kButtonSize / 2;
    ProgramRun run = RunScript(dir.Path(), "exit",
                               "wait 3000\nclick " + std::to_string(9 + middle) + " " + std::to_string(437 + middle) +
                                   "\nwait 3000\nshot " + dir.File("never.png") + "\n",
                               1);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_FALSE(fs::exists(dir.File("never.png")));
    EXPECT_EQ(test::ReadBytes(dir.File("Zozoziv.PRF")).size(), 284u + 44u);
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(Field(run.trace.back(), "event"), "leave");
}

TEST(ActivityCommandLine, ATraceThatCannotBeWrittenOrABadSeedStopsTheProgram) {
    test::TempDir dir;
    std::ofstream(dir.File("s.script")) << "wait 10\n";
    const std::vector<std::string> base = {"--headless", "--script", dir.File("s.script"), "--data", dir.Path()};
    auto with = [&](std::vector<std::string> extra) {
        auto args = base;
        args.insert(args.end(), extra.begin(), extra.end());
        return test::RunProgram(MARBLEKNOT_PATH, args);
    };
    auto trace = with({"--trace", dir.File("no/such/folder/t.jsonl")});
    EXPECT_EQ(trace.status, 2);
    EXPECT_NE(trace.err.find("trace"), std::string::npos);
    for (const char* seed : {"-1", "x", "4294967296", ""}) {
        auto run = with({"--seed", seed});
        EXPECT_EQ(run.status, 2) << seed;
        EXPECT_NE(run.err.find("--seed"), std::string::npos) << seed;
    }
}

}  // namespace
