// SPDX-License-Identifier: GPL-3.0-or-later
// The resource file writer: sorted directory, refused duplicates and bad tags.

#include <gtest/gtest.h>

#include "base/ByteOrder.h"
#include "resources/ResFileWriter.h"
#include "resources/TagCode.h"

namespace {

// The file is 62 bytes: an 8-byte header, 2 + 3 + 1 data bytes, and three 16-byte entries starting
// at offset 14. In sorted order, PAL 6, PAL 7 and SPR 5 have their data at offsets 8, 9 and 12, so
// the data follows directory order rather than the order of the Add calls. The 0x921A check
// together with b[0] == 0x1A shows that the magic is stored low byte first.
TEST(ResFileWriter, WritesHeaderItemsAndASortedDirectory) {
    ResFileWriter writer;
    ASSERT_TRUE(writer.Add("SPR", 5, {9, 9}));
    ASSERT_TRUE(writer.Add("PAL", 7, {1, 2, 3}));
    ASSERT_TRUE(writer.Add("PAL", 6, {4}));
    std::vector<uint8_t> b = writer.Bytes();
    ASSERT_EQ(b.size(), 8u + 6u + 3u * 16u);
    EXPECT_EQ(le::U16(b, 0), 0x921A);
    EXPECT_EQ(b[0], 0x1A);
    EXPECT_EQ(le::U32(b, 2), 14u);
    EXPECT_EQ(le::U16(b, 6), 0);
    // PAL 6, PAL 7, SPR 5, each with its data in that order.
    const size_t d = 14;
    EXPECT_EQ(std::string(b.begin() + d, b.begin() + d + 4), std::string("PAL\0", 4));
    EXPECT_EQ(le::U16(b, d + 4), 6);
    EXPECT_EQ(le::U32(b, d + 6), 8u);
    EXPECT_EQ(le::U32(b, d + 10), 1u);
    EXPECT_EQ(le::U16(b, d + 16 + 4), 7);
    EXPECT_EQ(le::U32(b, d + 16 + 6), 9u);
    EXPECT_EQ(std::string(b.begin() + d + 32, b.begin() + d + 36), std::string("SPR\0", 4));
    EXPECT_EQ(le::U32(b, d + 32 + 6), 12u);
    EXPECT_EQ(le::U16(b, d + 32 + 14), 0);
}

// A repeated tag and number is refused, the error text names the number, and the count stays 1.
// The same number under another tag is accepted.
TEST(ResFileWriter, RefusesADuplicateItem) {
    ResFileWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Add("SND", 4991, {1}));
    EXPECT_FALSE(writer.Add("SND", 4991, {2}, &error));
    EXPECT_NE(error.find("4991"), std::string::npos);
    EXPECT_EQ(writer.Count(), 1u);
    EXPECT_TRUE(writer.Add("SPR", 4991, {2}));  // same number, other tag
}

// Refused tags: empty, two characters, five characters, one containing a space, and one containing
// a newline. None of them is added.
TEST(ResFileWriter, RefusesBadTags) {
    ResFileWriter writer;
    for (const char* tag : {"", "AB", "ABCDE", "A B", "PA\n"}) EXPECT_FALSE(writer.Add(tag, 1, {})) << tag;
    EXPECT_EQ(writer.Count(), 0u);
}

// The first character goes in the highest byte: 'S' 0x53, 'P' 0x50, 'R' 0x52 gives 0x535052. A
// zero fourth byte gives the same three-byte code, and TagText turns a code back into its text.
TEST(TagCode, PacksFirstCharacterHighest) {
    EXPECT_EQ(TagCode("SPR"), 0x535052u);
    EXPECT_EQ(TagCode("PAL"), 0x50414Cu);
    EXPECT_EQ(TagCodeFromBytes('S', 'P', 'R', 0), 0x535052u);
    EXPECT_EQ(TagCodeFromBytes('A', 'B', 'C', 'D'), 0x41424344u);
    EXPECT_EQ(TagText(TagCode("IN#")), "IN#");
    EXPECT_EQ(TagText(0x41424344u), "ABCD");
}

}  // namespace
