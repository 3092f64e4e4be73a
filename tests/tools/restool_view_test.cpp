// SPDX-License-Identifier: GPL-3.0-or-later
// restool view draws the first-person view from the built data, as its users run it.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/support/RunProgram.h"
#include "tests/support/TestSupport.h"

namespace {

// Runs restool's view command on the built title data in TITLE_DATA_DIR and checks the frame count
// it prints and the PNGs it writes. Bytes reads a whole file so that two renders can be compared
// byte for byte. View puts the view command word before the arguments, which are the data folder,
// x, y, facing, output path and options.
std::vector<char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

test::RunResult View(std::vector<std::string> args) {
    args.insert(args.begin(), "view");
    return test::RunProgram(RESTOOL_PATH, args);
}

TEST(RestoolView, DrawsAMarbleThatIsInSight) {
    test::TempDir dir;
    test::RunResult empty = View({TITLE_DATA_DIR, "3", "1", "N", dir.File("empty.png")});
    ASSERT_EQ(empty.status, 0) << empty.err;
    EXPECT_EQ(empty.out, "1 frame\n");
    EXPECT_EQ(empty.err, "");
    test::RunResult ahead = View({TITLE_DATA_DIR, "3", "1", "N", dir.File("ahead.png"), "--marble", "3,3,4"});
    ASSERT_EQ(ahead.status, 0) << ahead.err;
    // A marble at 3,3,4 must change the picture drawn from 3,1 facing N.
    EXPECT_NE(Bytes(dir.File("empty.png")), Bytes(dir.File("ahead.png")));
    // Behind the walker it is out of sight.
    test::RunResult behind = View({TITLE_DATA_DIR, "3", "1", "N", dir.File("behind.png"), "--marble", "3,0"});
    ASSERT_EQ(behind.status, 0) << behind.err;
    EXPECT_EQ(Bytes(dir.File("empty.png")), Bytes(dir.File("behind.png")));
}

TEST(RestoolView, ShowsTheFramesOfTurnsAndSteps) {
    test::TempDir dir;
    const std::pair<const char*, const char*> cases[] = {
        {"--turn-right", "4 frames\n"}, {"--turn-left", "4 frames\n"}, {"--step", "3 frames\n"}};
    for (auto [motion, frames] : cases) {
        // From 0,0 facing east, each turn gives 4 frames and a step gives 3, with a blocker at
        // 2,0.
        test::RunResult r = View({TITLE_DATA_DIR, "0", "0", "E", dir.File("m.png"), motion, "--blocker", "2,0"});
        ASSERT_EQ(r.status, 0) << motion << r.err;
        EXPECT_EQ(r.out, frames) << motion;
    }
    // A step into the fence is refused: the walker stays.
    test::RunResult refused = View({TITLE_DATA_DIR, "7", "7", "N", dir.File("r.png"), "--step"});
    EXPECT_EQ(refused.out, "1 frame\n");
}

TEST(RestoolView, RefusesBadArgumentsAndMissingData) {
    test::TempDir dir;
    // Status 2 for x 8, facing Q and a marble with one coordinate; a folder without MrblKnt4.res
    // gives status 1.
    EXPECT_EQ(View({TITLE_DATA_DIR, "8", "0", "N", dir.File("x.png")}).status, 2);
    EXPECT_EQ(View({TITLE_DATA_DIR, "1", "0", "Q", dir.File("x.png")}).status, 2);
    EXPECT_EQ(View({TITLE_DATA_DIR, "1", "0", "N", dir.File("x.png"), "--marble", "1"}).status, 2);
    test::RunResult missing = View({dir.Path() + "nothing", "1", "0", "N", dir.File("x.png")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("MrblKnt4.res"), std::string::npos) << missing.err;
}

}  // namespace
