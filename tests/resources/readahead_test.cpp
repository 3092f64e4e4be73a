// SPDX-License-Identifier: GPL-3.0-or-later
// The one-item read-ahead cache: it saves file reads, never changes what a read returns.

#include <gtest/gtest.h>

#include <random>

#include "resources/ResFileWriter.h"
#include "resources/ResMgr.h"
#include "resources/TagCode.h"
#include "tests/support/TestSupport.h"

namespace {

// Each test writes one five-item resource file into a temporary folder and opens it twice. Only
// `cached` has read-ahead switched on, and it is switched on before its Open. This lets the bytes
// and the file-read counts of the two managers be compared for the same reads.
class ReadAheadTest : public ::testing::Test {
protected:
    void SetUp() override {
        writer.Add("SPR", 4001, test::Pattern(1000, 1));
        writer.Add("SND", 4002, test::Pattern(60000, 2));  // too large for the cache
        writer.Add("ANI", 4003, test::Pattern(300, 3));    // a type the cache never holds
        writer.Add("PAL", 4004, test::Pattern(400, 4));
        writer.Add("SPR", 4005, test::Pattern(50000, 5));  // exactly the limit
        path = dir.File("MrblKnt4.res");
        ASSERT_TRUE(writer.WriteFile(path));
        cached.SetReadAheadEnabled(true);
        ASSERT_TRUE(cached.Open(path));
        ASSERT_TRUE(plain.Open(path));
    }

    test::TempDir dir;
    ResFileWriter writer;
    std::string path;
    CResMgr cached;
    CResMgr plain;
};

// The first 100-byte read loads the whole 1000-byte item in one file read, and the nine reads
// after it come from memory. Pattern(1000, 1) puts 1 + i at byte i, cut to 8 bits, so read i
// starts at 1 + 100*i; for example, i = 3 gives 301 - 256 = 45.
TEST_F(ReadAheadTest, SequentialReadsOfACachedTypeCostOneFileRead) {
    ResEntry* e = cached.Find(tags::SPR, 4001);
    // Reads take their start from the entry's position field and advance it, so the test rewinds
    // it before the first read.
    e->position = 0;
    uint8_t chunk[100];
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(cached.Read(chunk, *e, 100));
        EXPECT_EQ(chunk[0], static_cast<uint8_t>(1 + i * 100));
    }
    EXPECT_EQ(cached.FileReadCount(), 1u);
}

// Every read of the ANI item and of the 60,000-byte SND item is its own file read, so the count
// goes 1, 2, then 3, 4. The 50,000-byte SPR item is loaded whole by its first read, and its second
// read is served from memory, so the count ends at 5 rather than 6.
TEST_F(ReadAheadTest, OtherTypesAndLargeItemsGoToTheFile) {
    uint8_t chunk[100];
    ResEntry* ani = cached.Find(tags::ANI, 4003);
    ASSERT_TRUE(cached.Read(chunk, *ani, 100));
    ASSERT_TRUE(cached.Read(chunk, *ani, 100));
    EXPECT_EQ(cached.FileReadCount(), 2u);
    ResEntry* big = cached.Find(tags::SND, 4002);
    ASSERT_TRUE(cached.Read(chunk, *big, 100));
    ASSERT_TRUE(cached.Read(chunk, *big, 100));
    EXPECT_EQ(cached.FileReadCount(), 4u);
    ResEntry* limit = cached.Find(tags::SPR, 4005);
    ASSERT_TRUE(cached.Read(chunk, *limit, 100));
    ASSERT_TRUE(cached.Read(chunk, *limit, 100));
    EXPECT_EQ(cached.FileReadCount(), 5u);  // 50,000 bytes still fit: one whole-item read
}

// The first 50-byte read loads the 400-byte PAL item, so moving back to 0 is served from that copy
// and the count stays 1. Setting position to 200 instead goes to the file, which makes the count
// 2; the byte found there is 4 + 200 = 204.
TEST_F(ReadAheadTest, RestartingAtZeroIsServedWhileAJumpGoesToTheFile) {
    ResEntry* e = cached.Find(tags::PAL, 4004);
    uint8_t chunk[50];
    ASSERT_TRUE(cached.Read(chunk, *e, 50));
    e->position = 0;
    ASSERT_TRUE(cached.Read(chunk, *e, 50));
    EXPECT_EQ(chunk[0], 4);
    EXPECT_EQ(cached.FileReadCount(), 1u);
    e->position = 200;
    ASSERT_TRUE(cached.Read(chunk, *e, 50));
    EXPECT_EQ(chunk[0], static_cast<uint8_t>(4 + 200));
    EXPECT_EQ(cached.FileReadCount(), 2u);
}

// A 450-byte read of a 400-byte item runs 50 bytes past the item. The cached manager has to take
// this from the file and return exactly what the plain manager returns.
TEST_F(ReadAheadTest, ReadingBeyondTheItemFallsBackToTheFile) {
    ResEntry* e = cached.Find(tags::PAL, 4004);
    std::vector<uint8_t> got(450);
    ASSERT_TRUE(cached.Read(got.data(), *e, 450));
    std::vector<uint8_t> want(450);
    ResEntry* p = plain.Find(tags::PAL, 4004);
    ASSERT_TRUE(plain.Read(want.data(), *p, 450));
    EXPECT_EQ(got, want);
}

// The fixed seed 1234 makes the 2000 steps the same on every run. Each step picks one item and
// then does one of three things to both entries: rewinds them (choice 0), sets them to the same
// position up to 19 bytes past the item's end (choice 1), or leaves them as they are (choices 2
// and 3). It then reads between 0 and 699 bytes.
TEST_F(ReadAheadTest, RandomReadsGiveTheSameBytesWithAndWithoutTheCache) {
    std::mt19937 random(1234);
    const int numbers[] = {4001, 4002, 4003, 4004, 4005};
    // `types` and `numbers` are parallel arrays, both indexed by `which`, so SPR appears twice,
    // for 4001 and for 4005.
    const uint32_t types[] = {tags::SPR, tags::SND, tags::ANI, tags::PAL, tags::SPR};
    for (int step = 0; step < 2000; ++step) {
        int which = static_cast<int>(random() % 5);
        ResEntry* a = cached.Find(types[which], numbers[which]);
        ResEntry* b = plain.Find(types[which], numbers[which]);
        ASSERT_NE(a, nullptr);
        uint32_t choice = random() % 4;
        if (choice == 0) {
            a->position = b->position = 0;
        } else if (choice == 1) {
            a->position = b->position = static_cast<uint32_t>(random() % (a->size + 20));
        }
        uint32_t count = static_cast<uint32_t>(random() % 700);
        // Both buffers start out filled with 0xEE, so bytes that a read leaves unwritten still
        // have to match between the two managers.
        std::vector<uint8_t> x(count, 0xEE), y(count, 0xEE);
        bool okA = cached.Read(x.data(), *a, count);
        bool okB = plain.Read(y.data(), *b, count);
        // The result, the bytes and the advanced position must all agree. The step number in the
        // message, together with the fixed seed, lets a failing step be replayed.
        ASSERT_EQ(okA, okB) << "step " << step;
        ASSERT_EQ(x, y) << "step " << step;
        ASSERT_EQ(a->position, b->position) << "step " << step;
    }
}

}  // namespace
