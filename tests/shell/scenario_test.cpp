// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program, run headless from a script over a small title made here: the
// home module (the activity) fades in with its backdrop, its own exit button in
// place of the back corner button, and Ctrl+Q quits with the preferences saved.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "project/ProjectInfo.h"
#include "base/ByteOrder.h"
#include "platform/files/Files.h"
#include "shell/ScriptRun.h"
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

// close-at: a close request at a time of the program's clock. One that comes ends
// the run normally, one the run never reaches and a line without a time fail it.
struct CloseAtCase {
    const char* name;
    std::string script;
    int status;
    const char* message;  // on standard error; empty: none expected
};

class CloseAt : public ScenarioTest, public ::testing::WithParamInterface<CloseAtCase> {};

TEST_P(CloseAt, EndsTheRunOrFailsIt) {
    auto result = Run(GetParam().script + "shot " + dir.File("never.png") + "\n");
    EXPECT_EQ(result.status, GetParam().status) << result.err;
    EXPECT_FALSE(platform::FileExists(dir.File("never.png")));
    if (*GetParam().message) {
        EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
    }
    if (GetParam().status == 0) {
        EXPECT_EQ(test::ReadBytes(dir.File("Zozoziv.PRF")).size(), 284u + 44u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, CloseAt,
    ::testing::Values(CloseAtCase{"ComesWhileTheProgramWaits", "close-at 3000\nwait 6000\n", 0, ""},
                      CloseAtCase{"NeverComes", "close-at 900000\nwait 1000\nkey q ctrl\n", 2,
                                  "ended before the time of a close-at"},
                      CloseAtCase{"WithoutATime", "close-at\nwait 1000\n", 2, "line 1: close-at needs"},
                      CloseAtCase{"WithAPath", "close-at 100 /tmp/x.png\nwait 1000\n", 2, "line 1: close-at needs"}),
    [](const auto& info) { return std::string(info.param.name); });

struct DamagedCase {
    const char* name;
    int module;
    std::vector<uint8_t> bytes;
};

class DamagedModuleFile : public ScenarioTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedModuleFile, IsReportedAsDamagedOnceAndTheRunFails) {
    const std::string file = dir.File("MrblKnt" + std::to_string(GetParam().module) + ".res");
    test::WriteBytes(file, GetParam().bytes);
    auto result = Run("wait 3000\nshot " + dir.File("shot.png") + "\n");
    EXPECT_NE(result.status, 0) << "a run that never played its module reported success";
    EXPECT_NE(result.status, -1) << "hung";
    EXPECT_EQ(test::Occurrences(result.err, "is damaged"), 1u) << result.err;
    EXPECT_NE(result.err.find(file), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("could not be opened"), std::string::npos) << "asked to try again: " << result.err;
    EXPECT_EQ(result.err.find("insert CD"), std::string::npos) << "asked for the CD: " << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedModuleFile,
    ::testing::Values(DamagedCase{"HomeModuleTooShort", 4, {0x51, 0x52, 0x53}},
                      DamagedCase{"HomeModuleNotAResourceFile", 4, std::vector<uint8_t>(100, 'x')},
                      DamagedCase{"FirstModuleTooShort", 0, {1}}),
    [](const auto& info) { return std::string(info.param.name); });

// The home module's backdrop entry claims more bytes than the file holds: the
// entry is damaged, its load fails at once (nothing of that size is allocated)
// and no prompt asks for the CD again and again; the module plays without it.
class DamagedEntry : public ScenarioTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(DamagedEntry, FailsAtOnceWithoutAPrompt) {
    const std::string file = dir.File("MrblKnt4.res");
    std::vector<uint8_t> bytes = test::ReadBytes(file);
    const uint32_t directory = le::U32(bytes, 2);
    bool patched = false;
    for (size_t at = directory; at + 16 <= bytes.size(); at += 16) {
        if (std::memcmp(&bytes[at], "SPR", 3) == 0 && le::U16(bytes, at + 4) == 4000) {
            le::PutU32(bytes, at + 10, GetParam());
            patched = true;
        }
    }
    ASSERT_TRUE(patched);
    test::WriteBytes(file, bytes);
    auto result = Run("wait 2000\nshot " + dir.File("home.png") + "\n");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err.find("insert CD"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("could not be opened"), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Sizes, DamagedEntry, ::testing::Values(0x7FFFFFFFu, 0xFFFFFFFFu));

// Data and settings files that are not regular files: a folder reports a length
// no read can fill, a named pipe blocks a plain open() for ever. Either is "not a
// file": the run goes on as for a missing one and ends by itself.
struct OddFileCase {
    const char* name;
    const char* file;
    bool pipe;
};

class OddDataFile : public ScenarioTest, public ::testing::WithParamInterface<OddFileCase> {};

TEST_P(OddDataFile, IsTreatedAsMissingWithoutHangingOrCrashing) {
    const std::string path = dir.File(GetParam().file);
    std::filesystem::remove(path);
    if (GetParam().pipe) {
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    } else {
        std::filesystem::create_directory(path);
    }
    auto result = Run("wait 1000\nkey q ctrl\n");
    EXPECT_NE(result.status, -1) << "hung (killed after a minute) or crashed: " << result.err;
    EXPECT_TRUE(result.status == 0 || result.status == kNeverEnteredStatus) << result.status << ": " << result.err;
}

INSTANTIATE_TEST_SUITE_P(Files, OddDataFile,
                         ::testing::Values(OddFileCase{"FirstModulePipe", "MrblKnt0.res", true},
                                           OddFileCase{"FirstModuleFolder", "MrblKnt0.res", false},
                                           OddFileCase{"HomeModulePipe", "MrblKnt4.res", true},
                                           OddFileCase{"HomeModuleFolder", "MrblKnt4.res", false},
                                           OddFileCase{"PreferencesPipe", "Zozoziv.PRF", true},
                                           OddFileCase{"PreferencesFolder", "Zozoziv.PRF", false},
                                           OddFileCase{"FontPipe", "QORNFNT1.FON", true},
                                           OddFileCase{"FontFolder", "QORNFNT1.FON", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScenarioTest, ScriptThatIsNotARegularFileIsRefused) {
    for (std::string script : {dir.Path(), std::string("/dev/zero")}) {
        auto result = test::RunProgram(MARBLEKNOT_PATH, {"--headless", "--script", script, "--data", dir.Path()});
        EXPECT_EQ(result.status, 2) << script << ": " << result.err;
        EXPECT_NE(result.err.find("cannot read the script"), std::string::npos) << result.err;
    }
}

TEST(ProgramTest, HelpAndVersionPrintAndExit) {
    auto help = test::RunProgram(MARBLEKNOT_PATH, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--windowed"), std::string::npos);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    auto version = test::RunProgram(MARBLEKNOT_PATH, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, project::VersionText("marbleknot"));
}

// --version names the version, the licence and the project's addresses as the
// build was configured.
TEST(ProgramTest, VersionTextNamesTheLicenceAndWhereTheProjectLives) {
    const std::string text = project::VersionText("marbleknot");
    EXPECT_EQ(text.rfind("marbleknot Version " + std::string(project::kVersion) + "\n", 0), 0u) << text;
    for (std::string_view part : {std::string_view("GPL-3.0-or-later"), std::string_view("NO WARRANTY"),
                                  project::kHomepage, project::kBugTracker}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
    EXPECT_FALSE(project::kHomepage.empty());
    EXPECT_FALSE(project::kBugTracker.empty());
}

}  // namespace
