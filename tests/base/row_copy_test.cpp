// SPDX-License-Identifier: GPL-3.0-or-later
// Copying rows of 8-bit pixels in blocks.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/RowCopy.h"

namespace {

// Rows are copied in blocks, the last one overlapping: every length, from every
// alignment, copies exactly its bytes and nothing around them.
TEST(RowCopyTest, CopiesExactlyTheRowAtEveryLength) {
    std::vector<uint8_t> source(200);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 37 + 11);
    for (size_t length = 0; length <= 100; ++length) {
        for (size_t from = 0; from < 4; ++from) {
            std::vector<uint8_t> target(140, 0xEE);
            base::CopyRow(target.data() + 9, source.data() + from, length);
            for (size_t i = 0; i < target.size(); ++i) {
                const bool inside = i >= 9 && i < 9 + length;
                ASSERT_EQ(target[i], inside ? source[from + i - 9] : 0xEE) << "length " << length << ", at " << i;
            }
        }
    }
}

}  // namespace
