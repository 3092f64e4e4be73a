// The whole program, run headless from a script over a small title made here: the
// home module (the activity) fades in with its backdrop, its own exit button in
// place of the back corner button, and Ctrl+Q quits with the preferences saved.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/Files.h"
#include "tests/shell/PngPicture.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TitleData.h"

namespace {

using test::Picture;
using test::ReadPng;

class ScenarioTest : public ::testing::Test {
protected:
    void SetUp() override { test::WriteSmallTitle(dir.Path()); }
    test::RunResult Run(const std::string& script, std::vector<std::string> extra = {}) {
        std::ofstream(dir.File("run.script")) << script;
        std::vector<std::string> args{"--headless", "--script", dir.File("run.script"), "--data", dir.Path()};
        args.insert(args.end(), extra.begin(), extra.end());
        return test::RunProgram(MARBLEKNOT_PATH, args);
    }
    test::TempDir dir;
};

TEST_F(ScenarioTest, HomeModuleFadesInWithBackdropAndWithoutTheBackButton) {
    auto result = Run("wait 2000\nshot " + dir.File("home.png") + "\n");
    ASSERT_EQ(result.status, 0) << result.err;
    Picture shot;
    ASSERT_TRUE(ReadPng(dir.File("home.png"), &shot));
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 480);
    using test::SmallTitle;
    EXPECT_EQ(shot.At(320, 100), SmallTitle::kSky);
    EXPECT_EQ(shot.At(320, 400), SmallTitle::kGrass);
    EXPECT_EQ(shot.At(639, 299), SmallTitle::kSky);
    EXPECT_EQ(shot.At(0, 300), SmallTitle::kGrass);
    // The activity turns the back corner button off (its own exit button, whose
    // picture this small title lacks, stands in for it), so grass shows there.
    const Point b = SmallTitle::kBackButton;
    EXPECT_EQ(shot.At(b.x, b.y), SmallTitle::kGrass);
    EXPECT_EQ(shot.At(b.x + SmallTitle::kButtonSize - 1, b.y + SmallTitle::kButtonSize - 1), SmallTitle::kGrass);
}

TEST_F(ScenarioTest, AClickWhereTheBackButtonWasDoesNotQuitTheHomeModule) {
    const Point b = test::SmallTitle::kBackButton;
    auto result = Run("wait 2000\nclick " + std::to_string(b.x + 5) + " " + std::to_string(b.y + 5) +
                      "\nwait 1000\nshot " + dir.File("after.png") + "\n");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(platform::FileExists(dir.File("after.png")));
}

TEST_F(ScenarioTest, CtrlQQuitsAndAClickBesideTheButtonDoesNot) {
    auto result = Run("wait 2000\nclick 100 100\nwait 200\nshot " + dir.File("after.png") +
                      "\nkey q ctrl\nwait 1000\nshot " + dir.File("never.png") + "\n");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(platform::FileExists(dir.File("after.png")));
    // Ctrl+Q ended the program before the second picture.
    EXPECT_FALSE(platform::FileExists(dir.File("never.png")));
    EXPECT_EQ(test::ReadBytes(dir.File("Zozoziv.PRF")).size(), 284u + 44u);
}

TEST_F(ScenarioTest, UnreadableLineStopsTheRunWithItsNumber) {
    auto result = Run("wait 100\n# a comment\n\njump 3\nshot " + dir.File("never.png") + "\n");
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("line 4"), std::string::npos) << result.err;
    EXPECT_FALSE(platform::FileExists(dir.File("never.png")));
}

TEST(ProgramTest, HelpAndVersionPrintAndExit) {
    auto help = test::RunProgram(MARBLEKNOT_PATH, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--windowed"), std::string::npos);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    auto version = test::RunProgram(MARBLEKNOT_PATH, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.out.find("3.0"), std::string::npos);
}

}  // namespace
