// SPDX-License-Identifier: GPL-3.0-or-later
// The title's code page: its bytes as Unicode and UTF-8, and back.

#include <gtest/gtest.h>

#include <string>

#include "base/Cp1252.h"

namespace {

TEST(CodePage, MapsTheTitlesBytesAndBack) {
    EXPECT_EQ(base::Cp1252ToUnicode('A'), U'A');
    EXPECT_EQ(base::Cp1252ToUnicode(0x80), U'\u20AC');
    EXPECT_EQ(base::Cp1252ToUnicode(0xE9), U'\u00E9');
    EXPECT_EQ(base::Utf8ToCp1252("caf\xC3\xA9 \xE2\x82\xAC"), std::string("caf\xE9 \x80"));
    EXPECT_FALSE(base::Utf8ToCp1252("\xE4\xB8\xAD").has_value());  // not in the code page
    EXPECT_FALSE(base::Utf8ToCp1252("\xC3").has_value());          // cut short
    EXPECT_FALSE(base::Utf8ToCp1252("\xFF").has_value());
    EXPECT_EQ(base::Cp1252ToUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
}

}  // namespace
