// SPDX-License-Identifier: GPL-3.0-or-later
// The trace's lines: JSON objects with the time and the event first, numbers as
// numbers, strings escaped; the file gets each line at once.

#include <gtest/gtest.h>

#include <fstream>

#include "activity/WalkTrace.h"
#include "calls/VtrTrace.h"
#include "tests/support/TitleData.h"

namespace {

// TraceLine writes "t" and "event" ahead of the given fields, which keep the order they were
// passed in. An empty field list still gives a closed object, as the "enter" case shows.
TEST(WalkTrace, LinesAreJsonObjectsWithTimeAndEventFirst) {
    EXPECT_EQ(TraceLine(1234, "move", {{"button", 4}, {"x", 0}, {"y", -1}, {"facing", 3}}),
              R"({"t":1234,"event":"move","button":4,"x":0,"y":-1,"facing":3})");
    EXPECT_EQ(TraceLine(0, "mode", {{"walk", "free"}}), R"({"t":0,"event":"mode","walk":"free"})");
    EXPECT_EQ(TraceLine(7, "enter", {}), R"({"t":7,"event":"enter"})");
}

TEST(WalkTrace, FlagsAreBooleansAndListsAreArrays) {
    const int16_t enabled[] = {0, 3};
    EXPECT_EQ(TraceLine(5, "press", {{"right", true}, {"refused", false}}),
              R"({"t":5,"event":"press","right":true,"refused":false})");
    EXPECT_EQ(TraceLine(5, "hint", {{"enabled", std::span<const int16_t>(enabled)}, {"none", std::span<const int16_t>()}}),
              R"({"t":5,"event":"hint","enabled":[0,3],"none":[]})");
}

TEST(WalkTrace, StringsAreEscaped) {
    EXPECT_EQ(TraceLine(1, "x", {{"s", "a\"b\\c\n"}}), R"({"t":1,"event":"x","s":"a\"b\\c\u000a"})");
}

// A write made while no trace is set is dropped. The two lines written after VtrSetTrace(&file)
// are read back while the trace is still set, so each write must already be in the file rather
// than held in a buffer. Exactly two lines must be there.
TEST(WalkTrace, EachLineReachesTheFileAtOnceAndNothingWithoutATrace) {
    test::TitleFixture fx;  // the engine holds the route to the trace
    test::TempDir dir;
    TraceFile file;
    ASSERT_TRUE(file.Open(dir.File("t.jsonl")));
    VtrSetTrace(nullptr);
    VtrTraceWrite("dropped");
    VtrSetTrace(&file);
    EXPECT_TRUE(VtrTracing());
    VtrTraceWrite("one");
    VtrTraceWrite("two");
    std::ifstream in(dir.File("t.jsonl"));
    std::string a, b, c;
    std::getline(in, a);
    std::getline(in, b);
    EXPECT_EQ(a, "one");
    EXPECT_EQ(b, "two");
    EXPECT_FALSE(std::getline(in, c));
    VtrSetTrace(nullptr);
    EXPECT_FALSE(VtrTracing());
}

TEST(WalkTrace, AFileThatCannotBeWrittenIsRefused) {
    TraceFile file;
    // A path under a folder that does not exist cannot be opened: Open returns false and the file
    // stays closed.
    EXPECT_FALSE(file.Open("/nonexistent-folder/trace.jsonl"));
    EXPECT_FALSE(file.IsOpen());
}

}  // namespace
