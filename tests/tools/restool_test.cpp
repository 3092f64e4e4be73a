// SPDX-License-Identifier: GPL-3.0-or-later
// restool as people use it: list, extract, build, and its answers to bad files and usage.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "resources/ResFileWriter.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/Restool.h"

namespace {

// Runs restool's list, extract, build and text commands through the Restool helper on temporary
// files and checks stdout, stderr and exit status: 0 on success, 1 for a file problem and 2 for
// wrong usage. RestoolTest's SetUp writes three items into MrblKnt4.res for list and extract.
// RestoolBadFileTest runs both commands over each damaged archive. The text tests render a caption
// to a PNG and read the image size back with BigEndian32.
int CountLines(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

class RestoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResFileWriter writer;
        // The items are added as SPR, PAL, HT# and listed as HT#, PAL, SPR.
        writer.Add("SPR", 4010, test::Pattern(10));
        writer.Add("PAL", 4000, test::Pattern(3));
        writer.Add("HT#", 4000, test::Pattern(2));
        ASSERT_TRUE(writer.WriteFile(file));
    }
    test::TempDir dir;
    std::string file = dir.File("MrblKnt4.res");
};

TEST_F(RestoolTest, ListPrintsTheDirectoryInOrder) {
    auto r = Restool({"list", file});
    EXPECT_EQ(r.status, 0);
    // HT# < PAL < SPR by tag code; items stored in that order after the 8-byte header.
    EXPECT_EQ(r.out, "HT# 4000 8 2\nPAL 4000 10 3\nSPR 4010 13 10\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(RestoolTest, ExtractWritesTheItemsBytes) {
    std::string out = dir.File("item.bin");
    auto r = Restool({"extract", file, "SPR", "4010", out});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(test::ReadBytes(out), test::Pattern(10));
}

TEST_F(RestoolTest, ExtractOfAMissingItemIsAFileProblem) {
    auto r = Restool({"extract", file, "SPR", "4011", dir.File("x")});
    EXPECT_EQ(r.status, 1);
    // A missing item gives exactly one line on stderr, and that line names the number.
    EXPECT_EQ(CountLines(r.err), 1);
    EXPECT_NE(r.err.find("4011"), std::string::npos);
}

TEST_F(RestoolTest, BuildThenExtractRoundTrips) {
    test::WriteBytes(dir.File("a.bin"), test::Pattern(300, 7));
    test::WriteBytes(dir.File("b.bin"), {});
    std::string built = dir.File("built.res");
    // Each argument is TAG:NUMBER=path. The empty b.bin yields a 0-byte IN# item at offset 8, and
    // the SND item also starts at 8 because the empty item takes no room.
    auto r = Restool({"build", built, "SND:4991=" + dir.File("a.bin"), "IN#:4210=" + dir.File("b.bin")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Restool({"list", built}).out, "IN# 4210 8 0\nSND 4991 8 300\n");
    ASSERT_EQ(Restool({"extract", built, "SND", "4991", dir.File("c.bin")}).status, 0);
    EXPECT_EQ(test::ReadBytes(dir.File("c.bin")), test::Pattern(300, 7));
}

TEST_F(RestoolTest, BuildRefusesADuplicate) {
    test::WriteBytes(dir.File("a.bin"), {1});
    auto r = Restool({"build", dir.File("d.res"), "SND:1=" + dir.File("a.bin"), "SND:1=" + dir.File("a.bin")});
    // A repeated tag and number is a file problem with status 1, not a usage error.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("twice"), std::string::npos);
}

// name labels the test instance, bytes are written as the whole file, and reason must appear in
// the single stderr line.
struct BadArchive {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
};

class RestoolBadFileTest : public ::testing::TestWithParam<BadArchive> {};

TEST_P(RestoolBadFileTest, OneLineNamingTheFileAndStatusOne) {
    test::TempDir dir;
    std::string path = dir.File("bad.res");
    test::WriteBytes(path, GetParam().bytes);
    // Both commands must fail the same way on each damaged file and print nothing on stdout.
    for (std::vector<std::string> args :
         {std::vector<std::string>{"list", path}, std::vector<std::string>{"extract", path, "PAL", "1", dir.File("o")}}) {
        auto r = Restool(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(CountLines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(path), std::string::npos);
        EXPECT_NE(r.err.find(GetParam().reason), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Damaged, RestoolBadFileTest,
    ::testing::Values(BadArchive{"short_header", {0x1A, 0x92, 8}, "header"},
                      BadArchive{"wrong_magic", {0x1A, 0x93, 8, 0, 0, 0, 0, 0}, "magic"},
                      BadArchive{"directory_past_end", {0x1A, 0x92, 0xFF, 0, 0, 0, 0, 0}, "directory"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Restool, MissingFileIsAFileProblem) {
    auto r = Restool({"list", "/nonexistent/MrblKnt4.res"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("/nonexistent/MrblKnt4.res"), std::string::npos);
}

// A folder or a named pipe where a resource file should be: refused at once as a
// file that cannot be opened (a pipe would block a plain open() for ever).
TEST(Restool, FolderOrPipeIsAFileProblem) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.File("folder.res"));
    ASSERT_EQ(::mkfifo(dir.File("pipe.res").c_str(), 0644), 0);
    for (const char* name : {"folder.res", "pipe.res"}) {
        const std::string path = dir.File(name);
        for (std::vector<std::string> args :
             {std::vector<std::string>{"list", path}, std::vector<std::string>{"extract", path, "PAL", "1", dir.File("o")}}) {
            auto r = Restool(args);
            EXPECT_EQ(r.status, 1) << name << " " << args[0] << ": hung or crashed: " << r.err;
            EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
        }
    }
}

TEST(Restool, WrongUsageShowsTheUsageAndStatusTwo) {
    // Each list is wrong in one way: no command, list without a file, an unknown command, a
    // seven-letter tag, item number 70000 (above 65535), and a build item without the colon.
    for (std::vector<std::string> args :
         {std::vector<std::string>{}, std::vector<std::string>{"list"}, std::vector<std::string>{"frobnicate"},
          std::vector<std::string>{"extract", "f", "TOOLONG", "1", "o"},
          std::vector<std::string>{"extract", "f", "SPR", "70000", "o"},
          std::vector<std::string>{"build", "out.res", "SPR4010=x"}}) {
        auto r = Restool(args);
        EXPECT_EQ(r.status, 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(r.err.find("usage"), std::string::npos);
    }
}

TEST(Restool, HelpOnEveryCommand) {
    // Each command answers --help with status 0 and its own name on stdout, without needing a
    // file.
    for (const char* command : {"list", "extract", "build"}) {
        auto r = Restool({command, "--help"});
        EXPECT_EQ(r.status, 0) << command;
        EXPECT_NE(r.out.find(command), std::string::npos);
    }
    auto r = Restool({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("extract"), std::string::npos);
}

}  // namespace

namespace {

// Reads four bytes most significant first, the byte order PNG uses for its integers.
uint32_t BigEndian32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

TEST(RestoolText, RendersAPngAndPrintsTheLayout) {
    test::TempDir dir;
    std::string png = dir.File("clue.png");
    auto r = Restool({"text", "Find the red marble", "21", "140", "60", png, "--flags", "0x202"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Font 21 is reported as FONT0021, and the text is laid out on at least two lines at width
    // 140.
    EXPECT_NE(r.out.find("FONT0021"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("line 1 at (0, 0)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("line 2 at (0, "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("words 4"), std::string::npos) << r.out;
    std::vector<uint8_t> bytes = test::ReadBytes(png);
    // A PNG begins with an 8-byte signature whose bytes 1..3 spell PNG, followed by the IHDR
    // chunk's length and type. That puts the width at byte 16 and the height at byte 20, and both
    // must match the requested 140 x 60.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
    EXPECT_EQ(BigEndian32(bytes, 16), 140u);
    EXPECT_EQ(BigEndian32(bytes, 20), 60u);
}

TEST(RestoolText, TypedUtf8BecomesTheTitlesCodePage) {
    test::TempDir dir;
    auto r = Restool({"text", "caf\xC3\xA9", "12", "100", "20", dir.File("a.png")});
    ASSERT_EQ(r.status, 0) << r.err;
    // Font 12 is reported as the default font, and the text is echoed in the UTF-8 that was typed.
    EXPECT_NE(r.out.find("(default font)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"caf\xC3\xA9\""), std::string::npos) << r.out;
}

TEST(RestoolText, AMissingFontFileFallsBackToTheDefaultFont) {
    test::TempDir dir;
    auto r = Restool({"text", "Hello", "15", "100", "20", dir.File("a.png"), "--font-file", dir.File("none.fon")});
    // A font file that cannot be read is only a warning on stderr naming it; rendering goes on
    // with the default font and status 0.
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("none.fon"), std::string::npos);
    EXPECT_NE(r.out.find("(default font)"), std::string::npos) << r.out;
}

TEST(RestoolText, WrongUsageAndUnwritableOutput) {
    test::TempDir dir;
    // Status 2 for too few arguments, a non-numeric font, --flags without a value and --colour 3;
    // status 1 for a PNG in a missing folder and for width 0.
    EXPECT_EQ(Restool({"text", "Hello", "15", "100"}).status, 2);
    EXPECT_EQ(Restool({"text", "Hello", "x", "100", "20", dir.File("a.png")}).status, 2);
    EXPECT_EQ(Restool({"text", "Hello", "15", "100", "20", dir.File("a.png"), "--flags"}).status, 2);
    EXPECT_EQ(Restool({"text", "Hello", "15", "100", "20", dir.File("a.png"), "--colour", "3"}).status, 2);
    EXPECT_EQ(Restool({"text", "Hello", "15", "100", "20", dir.File("no/such/a.png")}).status, 1);
    EXPECT_EQ(Restool({"text", "Hello", "15", "0", "20", dir.File("a.png")}).status, 1);
}

}  // namespace
