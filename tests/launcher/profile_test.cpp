// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the launcher's settings file with the profile semantics.

#include "launcher/Profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>

#include "tests/support/TestSupport.h"

namespace {

using launcher::Profile;

// Case is ignored both in the file's names and in the names asked for.
TEST(ProfileNames, SectionAndKeyIgnoreCase) {
    Profile p = Profile::Parse("[lAuNcHeR]\nAPP0=x.sh\n");
    EXPECT_EQ(p.GetString("Launcher", "App0", "none"), "x.sh");
    EXPECT_EQ(p.GetString("LAUNCHER", "app0", "none"), "x.sh");
}

// Names must match whole: "App01" is not "App0" and "Launch" is not "Launcher". A key under
// another section is not seen.
TEST(ProfileNames, OtherSectionOrKeyGivesTheFallback) {
    Profile p = Profile::Parse("[Other]\nApp0=x.sh\n[Launcher]\nApp1=y.sh\n");
    EXPECT_EQ(p.GetString("Launcher", "App0", "none"), "none");
    EXPECT_EQ(p.GetString("Launcher", "App01", "none"), "none");
    EXPECT_EQ(p.GetString("Launch", "App1", "none"), "none");
}

// Repeated sections of the same name, in any case, act as one. The first App0 ("a") wins over the
// later "b" and "c". App1 is defined only in the second [launcher] block and is still found there
// as "d".
TEST(ProfileNames, FirstEntryWinsAcrossRepeatedSections) {
    Profile p = Profile::Parse("[Launcher]\nApp0=a\nApp0=b\n[Other]\nApp1=z\n[launcher]\nApp0=c\nApp1=d\n");
    EXPECT_EQ(p.GetString("Launcher", "App0", ""), "a");
    EXPECT_EQ(p.GetString("Launcher", "App1", ""), "d");
}

// Keys that come before any header belong to no section. A line starting with ';' is a comment, so
// even the key ";App1" is not found.
TEST(ProfileNames, KeysBeforeAnySectionAndCommentsAreIgnored) {
    Profile p = Profile::Parse("App0=early\n[Launcher]\n;App1=commented\nApp2=kept\n");
    EXPECT_EQ(p.GetString("Launcher", "App0", "none"), "none");
    EXPECT_EQ(p.GetString("Launcher", ";App1", "none"), "none");
    EXPECT_EQ(p.GetString("Launcher", "App2", "none"), "kept");
}

// One line placed under "[Launcher]" and the value GetString must return for "Key", with
// "fallback" as the fallback.
struct ValueCase {
    const char* line;
    const char* expected;
};

class ProfileValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ProfileValue, ReadsAsTheProfileCallsDo) {
    Profile p = Profile::Parse(std::string("[Launcher]\n") + GetParam().line + "\n");
    EXPECT_EQ(p.GetString("Launcher", "Key", "fallback"), GetParam().expected);
}

// Spaces and tabs around the key and the value are trimmed, and only the first '=' splits the
// line. One matching pair of double or single quotes is stripped, but a mismatched or lone quote
// stays. A key without '=' reads as present and empty, and a trailing CR is dropped.
INSTANTIATE_TEST_SUITE_P(
    Lines, ProfileValue,
    ::testing::Values(ValueCase{"Key=plain", "plain"},
                      ValueCase{"  Key \t=  spaced value \t", "spaced value"},
                      ValueCase{"Key=a=b", "a=b"},
                      ValueCase{"Key=\"quoted value\"", "quoted value"},
                      ValueCase{"Key='single'", "single"},
                      ValueCase{"Key=\"unbalanced'", "\"unbalanced'"},
                      ValueCase{"Key=\"", "\""},
                      ValueCase{"Key=", ""},        // present but empty: not the fallback
                      ValueCase{"Key", ""},         // no '=' at all
                      ValueCase{"Key=crlf\r", "crlf"}));

// The 300-character value and the 300-character fallback both come back as 259 characters, the
// same 260-byte limit with one place kept for the terminator.
TEST(ProfileValueText, CutToTheBufferOf260) {
    std::string longValue(300, 'v');
    Profile p = Profile::Parse("[Launcher]\nKey=" + longValue + "\n");
    EXPECT_EQ(p.GetString("Launcher", "Key", ""), std::string(259, 'v'));
    EXPECT_EQ(p.GetString("Launcher", "Absent", longValue), std::string(259, 'v'));
}

TEST(ProfileValueText, NulEndsTheValue) {
    using namespace std::string_literals;
    // The "s" literal keeps the embedded NUL inside the input; a plain literal would end the
    // string before "def".
    Profile p = Profile::Parse("[Launcher]\nKey=abc\0def\n"s);
    EXPECT_EQ(p.GetString("Launcher", "Key", ""), "abc");
}

// The three UTF-8 byte-order-mark bytes before the first header must not stop "[Launcher]" from
// being recognised.
TEST(ProfileValueText, Utf8MarkBeforeTheFirstSectionIsSkipped) {
    Profile p = Profile::Parse("\xEF\xBB\xBF[Launcher]\nKey=v\n");
    EXPECT_EQ(p.GetString("Launcher", "Key", ""), "v");
}

// A "[" line with no closing "]" does not open a section, so later keys stay in the section that
// was already open.
TEST(ProfileValueText, SectionHeaderWithoutCloseIsIgnored) {
    Profile p = Profile::Parse("[Launcher]\nKey=first\n[Broken\nOther=x\n");
    EXPECT_EQ(p.GetString("Launcher", "Key", ""), "first");
    EXPECT_EQ(p.GetString("Launcher", "Other", ""), "x");  // still in [Launcher]
}

// --- Integers ---

struct IntCase {
    const char* text;
    int64_t expected;
};

class ProfileInt : public ::testing::TestWithParam<IntCase> {};

// ParseProfileInt is tested on its own, apart from any profile.
TEST_P(ProfileInt, ParsesLeadingDecimal) {
    EXPECT_EQ(launcher::ParseProfileInt(GetParam().text), GetParam().expected);
}

// kMax is the clamped result when the digits overflow int64_t.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// Leading spaces and one sign are allowed, and digits are read up to the first non-digit. No
// digits gives 0, and "0x10" stops at the 'x', also giving 0. Overflow clamps to kMax; the
// negative side clamps to -kMax, not to the int64_t minimum.
INSTANTIATE_TEST_SUITE_P(
    Texts, ProfileInt,
    ::testing::Values(IntCase{"12", 12}, IntCase{"+4", 4}, IntCase{"-3", -3}, IntCase{"  9", 9},
                      IntCase{"7 seconds", 7}, IntCase{"x7", 0}, IntCase{"-", 0}, IntCase{"0x10", 0},
                      IntCase{"99999999999999999999999", kMax}, IntCase{"-99999999999999999999999", -kMax}));

// The fallback is used only when the key is absent or its value is empty. Non-numeric text is
// present, so it parses to 0 instead.
TEST(ProfileIntKey, AbsentOrEmptyGivesTheFallback) {
    Profile p = Profile::Parse("[Launcher]\nEmpty=\nText=abc\nNum=42\n");
    EXPECT_EQ(p.GetInt("Launcher", "Absent", 15), 15);
    EXPECT_EQ(p.GetInt("Launcher", "Empty", 15), 15);
    EXPECT_EQ(p.GetInt("Launcher", "Text", 15), 0);
    EXPECT_EQ(p.GetInt("Launcher", "Num", 15), 42);
}

// --- Files ---

TEST(ProfileLoad, ReadsARegularFile) {
    test::TempDir dir;
    // CRLF line endings are read like LF. The placeholder stays as literal text, because reading
    // the profile does not expand it.
    std::ofstream(dir.File("s.ini")) << "[Launcher]\r\nApp0=<SRCDIR>x.sh\r\n";
    EXPECT_EQ(Profile::Load(dir.File("s.ini")).GetString("Launcher", "App0", ""), "<SRCDIR>x.sh");
}

// A missing path, a directory and a named pipe all load as an empty profile, so every lookup gives
// the fallback.
TEST(ProfileLoad, AnythingButARegularFileIsEmpty) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.File("folder.ini"));
    ASSERT_EQ(::mkfifo(dir.File("pipe.ini").c_str(), 0644), 0);
    for (const char* name : {"missing.ini", "folder.ini", "pipe.ini"}) {
        EXPECT_EQ(Profile::Load(dir.File(name)).GetString("Launcher", "App0", "none"), "none") << name;
    }
}

TEST(ProfileLoad, OnlyTheFirstMegabyteIsRead) {
    test::TempDir dir;
    // App0 lies inside the first kMaxFileBytes bytes. The run of kMaxFileBytes newlines pushes
    // App1 past that limit, so it must not be read.
    std::string text = "[Launcher]\nApp0=early\n" + std::string(Profile::kMaxFileBytes, '\n') + "App1=late\n";
    std::ofstream(dir.File("big.ini"), std::ios::binary) << text;
    Profile p = Profile::Load(dir.File("big.ini"));
    EXPECT_EQ(p.GetString("Launcher", "App0", ""), "early");
    EXPECT_EQ(p.GetString("Launcher", "App1", "none"), "none");
}

}  // namespace
