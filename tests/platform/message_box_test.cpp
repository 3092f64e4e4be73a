// SPDX-License-Identifier: GPL-3.0-or-later
// The text of the desktop's message box, wrapped as the classic box wraps it.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>

#include "platform/windows/SdlMessageBox.h"

namespace {

// One wrapping case: name becomes the test's name, and text wrapped to columns characters must
// give wrapped exactly.
struct WrapCase {
    const char* name;
    const char* text;
    size_t columns;
    const char* wrapped;
};

// Lets gtest show a failing case by its name rather than as the raw bytes of the struct.
void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.name; }

class WrapMessage : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapMessage, BreaksLongLinesAtSpacesOnly) {
    EXPECT_EQ(platform::WrapMessageText(GetParam().text, GetParam().columns), GetParam().wrapped);
}

// Traced on one case: "one two three" would need 13 columns, over 10, so the line breaks at the
// space after "two"; "three four" is exactly 10 and stays whole. A space at the width is itself a
// break point, a leading space is not, and a word wider than the limit stands alone and unbroken.
// Existing breaks and blank lines pass through. Each name must be a plain identifier for the name
// generator.
INSTANTIATE_TEST_SUITE_P(
    Texts, WrapMessage,
    ::testing::Values(
        WrapCase{"ShortLineAsItIs", "Cannot open.", 20, "Cannot open."},
        WrapCase{"LineOfExactlyTheWidth", "abcd efgh ij", 12, "abcd efgh ij"},
        WrapCase{"LongLineAtItsLastSpaceWithin", "one two three four five six", 10, "one two\nthree four\nfive six"},
        WrapCase{"SpaceRightAtTheWidth", "abcde fghij", 5, "abcde\nfghij"},
        WrapCase{"BreaksAndBlankLinesKept", "one two three\n\nfour five six seven\n", 9,
                 "one two\nthree\n\nfour five\nsix seven\n"},
        WrapCase{"WordLongerThanTheWidthOnALineOfItsOwn", "The file /a/long/path/MrblKnt4.res is damaged", 12,
                 "The file\n/a/long/path/MrblKnt4.res\nis damaged"},
        WrapCase{"WordLongerThanTheWidthAtTheEnd", "see /a/long/path/MrblKnt4.res", 8, "see\n/a/long/path/MrblKnt4.res"},
        WrapCase{"LeadingSpaceIsNoBreak", " abcdefgh ij", 6, " abcdefgh\nij"},
        WrapCase{"EmptyText", "", 10, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Drops spaces and newlines, so comparing before and after shows that wrapping only traded spaces
// for breaks and lost or added no other character.
std::string WithoutSpacing(std::string text) {
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
    return text;
}

// The damaged-file message of an item, as the title shows it, fits the box's width
// with nothing of it lost.
TEST(WrapMessage, ADamagedItemMessageFitsTheBox) {
    const std::string text =
        "The file /usr/share/marbleknot/MrblKnt4.res is damaged (SPT 4001, one of hot spots 1..4 of the "
        "activity, is an empty rectangle; 2 more items are damaged).\n\nInstall the title again to repair it.";
    const std::string wrapped = platform::WrapMessageText(text, platform::kMessageColumns);
    std::istringstream lines(wrapped);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), platform::kMessageColumns) << line;
    // The text holds two newlines of its own, so more than three means the wrapping added at least
    // two breaks.
    EXPECT_GT(std::count(wrapped.begin(), wrapped.end(), '\n'), 3);
    EXPECT_EQ(WithoutSpacing(wrapped), WithoutSpacing(text));
}

}  // namespace
