// SPDX-License-Identifier: GPL-3.0-or-later
// "CAP" items: the words of a spoken sound, read back exactly, and every kind of
// damage read as no caption.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "resources/ResFileWriter.h"
#include "resources/ResMgr.h"
#include "tests/support/TestSupport.h"
#include "text/CaptionItem.h"

namespace {

// Each int is cut to its low byte, so counts, letters and zero bytes can be mixed in one list.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values) out.push_back(static_cast<uint8_t>(v));
    return out;
}

TEST(CaptionItem, TextsReadBackExactly) {
    // Code page bytes above 0x7F (e acute, the euro sign) and line breaks stay as they are.
    for (const std::string& text : {std::string("Great job!"), std::string("caf\xE9 \x80 1"), std::string("a\r\nb"),
                                    std::string(kMaxCaptionBytes, 'w')}) {
        const auto item = EncodeCaptionItem(text);
        // The item is a 2-byte count followed by the text, with no terminator.
        ASSERT_EQ(item.size(), text.size() + 2);
        // The count is little-endian: low byte first.
        EXPECT_EQ(item[0] | (item[1] << 8), static_cast<int>(text.size()));
        EXPECT_EQ(ParseCaptionItem(item), text) << text.size();
    }
}

TEST(CaptionItem, DamagedItemsReadAsNoCaption) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // A maximal item with one more text byte and the count's low byte raised by one, so only the
    // length limit is broken.
    std::vector<uint8_t> overLimit = EncodeCaptionItem(std::string(kMaxCaptionBytes, 'w'));
    overLimit[0] = static_cast<uint8_t>(overLimit[0] + 1);
    overLimit.push_back('w');
    const Case cases[] = {
        {"empty item", {}},
        {"half a count", Bytes({3})},
        {"zero count", Bytes({0, 0})},
        {"count beyond the item", Bytes({4, 0, 'a', 'b', 'c'})},
        {"bytes after the text", Bytes({2, 0, 'a', 'b', 'c'})},
        {"a NUL in the text", Bytes({3, 0, 'a', 0, 'c'})},
        {"count over the limit", overLimit},
        {"count's high byte", Bytes({1, 1, 'a'})},
    };
    // A damaged item yields nullopt rather than a partial string; the failing case's name is
    // printed with the error.
    for (const Case& c : cases) EXPECT_EQ(ParseCaptionItem(c.bytes), std::nullopt) << c.what;
}

TEST(CaptionItem, TextsThatCouldNotBeReadBackAreRefused) {
    // These three are what parsing reads as no caption (zero count, a NUL in the text, a count
    // over the limit), so encoding refuses them.
    EXPECT_THROW(EncodeCaptionItem(""), std::invalid_argument);
    EXPECT_THROW(EncodeCaptionItem(std::string("a\0b", 3)), std::invalid_argument);
    EXPECT_THROW(EncodeCaptionItem(std::string(kMaxCaptionBytes + 1, 'w')), std::invalid_argument);
}

TEST(CaptionItem, AModuleFileGivesTheCaptionOfItsNumberOnly) {
    test::TempDir dir;
    ResFileWriter writer;
    ASSERT_TRUE(writer.Add("CAP", 4860, EncodeCaptionItem("Great job!")));
    // A count of 9 with only one byte of text.
    ASSERT_TRUE(writer.Add("CAP", 4861, Bytes({9, 0, 'x'})));  // damaged
    ASSERT_TRUE(writer.Add("IST", 4862, Bytes({0, 0, 'a', 0})));
    ASSERT_TRUE(writer.WriteFile(dir.File("m4.res")));
    CResMgr files;
    ASSERT_TRUE(files.Open(dir.File("m4.res")));
    EXPECT_EQ(ReadCaptionItem(files, 4860), "Great job!");
    EXPECT_EQ(ReadCaptionItem(files, 4861), std::nullopt);
    // 4862 exists only as an "IST" item, so looking up a caption by that number finds nothing.
    EXPECT_EQ(ReadCaptionItem(files, 4862), std::nullopt);  // another item type
    EXPECT_EQ(ReadCaptionItem(files, 4863), std::nullopt);  // none
    // A CResMgr with no file opened also gives no caption.
    CResMgr closed;
    EXPECT_EQ(ReadCaptionItem(closed, 4860), std::nullopt);
}

}  // namespace
