// SPDX-License-Identifier: GPL-3.0-or-later
// The sprite cache: shared sprite 1, "no sprite" numbers, origin tables, and what
// leaving a module removes.

#include <gtest/gtest.h>

#include "sprites/core/SpriteCache.h"
#include "tests/support/TitleData.h"

namespace {

// Tests the sprite cache's number rules and removal, and the CIdTable underneath it. The fixture
// writes sprite 1 into module 0, sprite 2005 into module 2, and five sprites plus an HT# origin
// table into module 4. It opens modules 0 and 4 but not 2, and makes module 4 current. Numbers
// like 4002 give no sprite, numbers like 4001 give module 0's sprite 1, and missing sprites stay
// as empty entries. Removal goes by range, module, number or everything. Keeper lets the table
// tests store null values and read the bucket order.
class SpriteCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResFileWriter m0;
        m0.Add("SPR", 1, test::SolidSprite(8, 8, 11));
        fx.WriteModule(0, m0);
        ResFileWriter m2;
        m2.Add("SPR", 2005, test::SolidSprite(2, 2, 12));
        fx.WriteModule(2, m2);
        ResFileWriter m4;
        for (int n : {4001, 4010, 4011, 4020, 4999}) m4.Add("SPR", static_cast<uint16_t>(n), test::SolidSprite(4, 4, 13));
        m4.Add("HT#", 4000, HtTable());
        fx.WriteModule(4, m4);
        ASSERT_TRUE(fx.title->OpenResourceFile(0, false));
        ASSERT_TRUE(fx.title->OpenResourceFile(4, false));
        fx.title->module.currentModule = 4;
    }
    // Three six-byte records make 18 bytes, and two stray bytes bring the total to 20; the stray
    // pair, read as 0x7799, must not become a record.
    static std::vector<uint8_t> HtTable() {
        auto bytes = test::OriginTable({{10, 3, 4}, {20, -5, 7}, {2005, 1, 1}});
        bytes.push_back(0x99);
        bytes.push_back(0x77);  // 20 bytes: the last two are not a record
        return bytes;
    }
    CSpriteCache& cache() { return *fx.title->module.sprites; }
    test::TitleFixture fx;
};

// 4002 and 2 stand for no sprite: GetSprite answers null whether or not it loads, and no entry is
// created.
TEST_F(SpriteCacheTest, NumberEndingIn2IsNoSpriteAndTouchesNothing) {
    size_t before = cache().Count();
    EXPECT_EQ(cache().GetSprite(4002, 1), nullptr);
    EXPECT_EQ(cache().GetSprite(4002, 0), nullptr);
    EXPECT_EQ(cache().GetSprite(2, 1), nullptr);
    EXPECT_EQ(cache().Count(), before);
}

// 4001, 1 and 7001 all give the single entry numbered 1, loaded from module 0 even though module 4
// has its own 4001. No entry is stored under 4001, while 4011 in the tests below is cached as
// itself.
TEST_F(SpriteCacheTest, NumberEndingIn1IsTheSharedSprite1OfModule0) {
    CSprite* a = cache().GetSprite(4001, 1);
    CSprite* b = cache().GetSprite(1, 1);
    CSprite* c = cache().GetSprite(7001, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
    EXPECT_EQ(a->number, 1);
    EXPECT_EQ(a->width, 8);
    EXPECT_EQ(a->PixelAt(0, 0), 11);  // module 0's picture, not module 4's 4001
    EXPECT_EQ(cache().Lookup(4001), nullptr);
}

// A number with no item answers null, yet it stays cached as an entry without pixels.
TEST_F(SpriteCacheTest, MissingSpriteAnswersNullButStaysAsAnEmptyObject) {
    EXPECT_EQ(cache().GetSprite(4500, 1), nullptr);
    auto* kept = static_cast<CSprite*>(cache().Lookup(4500));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->pixelsValid, 0);
}

// load 0 creates the entry without reading its pixels; a later call with load 1 fills that same
// object.
TEST_F(SpriteCacheTest, WithoutLoadTheSpriteIsCreatedButNotLoaded) {
    CSprite* s = cache().GetSprite(4010, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pixelsValid, 0);
    EXPECT_EQ(cache().GetSprite(4010, 1), s);
    EXPECT_EQ(s->pixelsValid, 1);
}

// The table yields three records. 4010 and 4020 get their origins, and 2005 lives in module 2,
// whose file LoadOrigins opens. Setting an origin loads no pixels, and the trailing 0x7799 adds no
// fourth entry.
TEST_F(SpriteCacheTest, OriginTableOf20BytesAppliesThreeRecords) {
    cache().LoadOrigins(4000);
    CSprite* s10 = cache().GetSprite(4010, 0);
    CSprite* s20 = cache().GetSprite(4020, 0);
    CSprite* s2005 = cache().GetSprite(2005, 0);
    EXPECT_EQ(s10->originX, 3);
    EXPECT_EQ(s10->originY, 4);
    EXPECT_EQ(s20->originX, -5);
    EXPECT_EQ(s20->originY, 7);
    // An absolute number of another module opens that module's file on demand.
    EXPECT_TRUE(fx.title->moduleFiles[2].IsOpen());
    EXPECT_EQ(s2005->originX, 1);
    EXPECT_EQ(s2005->pixelsValid, 0);
    EXPECT_EQ(cache().Count(), 3u);  // 0x7799 (the trailing bytes) made no sprite
    // Origins survive purging.
    ASSERT_NE(cache().GetSprite(4010, 1), nullptr);
    s10->FreeBits();
    ASSERT_NE(cache().GetSprite(4010, 1), nullptr);
    EXPECT_EQ(s10->originX, 3);
}

// Module 4 has no HT# 2000, so nothing is created.
TEST_F(SpriteCacheTest, ModuleWithoutOriginTableChangesNothing) {
    cache().LoadOrigins(2000);
    EXPECT_EQ(cache().Count(), 0u);
}

// 4300 is inserted by hand and is not purgeable, so it survives RemoveRange. DropModule then
// clears every 4xxx entry, 4300 included, but keeps sprite 1 and module 2's 2005.
TEST_F(SpriteCacheTest, LeavingModule4KeepsSprite1AndOtherModules) {
    for (int id : {4001, 4010, 4011, 4999, 2005}) {
        ASSERT_NE(cache().GetSprite(fx.title->ResolveResId(id), 1), nullptr) << id;
    }
    CSprite* shared = cache().GetSprite(1, 0);
    CSprite* other = cache().GetSprite(2005, 0);
    auto* made = new CSprite(4300);  // not purgeable: only a forced removal deletes it
    made->Create(4, 4);
    cache().Insert(4300, made);
    cache().RemoveRange(4000, 4999);
    EXPECT_EQ(cache().Lookup(4300), made);
    cache().DropModule(4);
    for (int id : {4010, 4011, 4999, 4300}) EXPECT_EQ(cache().Lookup(id), nullptr) << id;
    EXPECT_EQ(cache().Lookup(1), shared);
    EXPECT_EQ(cache().Lookup(2005), other);
    EXPECT_EQ(cache().forced, 0);
}

TEST_F(SpriteCacheTest, DroppingOneSpriteRemovesOnlyIt) {
    ASSERT_NE(cache().GetSprite(4010, 1), nullptr);
    ASSERT_NE(cache().GetSprite(4011, 1), nullptr);
    cache().DropSprite(4010);
    EXPECT_EQ(cache().Lookup(4010), nullptr);
    EXPECT_NE(cache().Lookup(4011), nullptr);
    // After 4010 is dropped, only 4011's pixels remain listed as resident.
    EXPECT_EQ(fx.title->residentItems.Size(), 1u);
}

// A negative number such as -7 also makes an entry. RemoveAll deletes every entry, frees the
// bucket array and leaves nothing resident.
TEST_F(SpriteCacheTest, RemoveAllDeletesEverySpriteAndTheBuckets) {
    ASSERT_NE(cache().GetSprite(4010, 1), nullptr);
    cache().GetSprite(-7, 0);
    cache().RemoveAll();
    EXPECT_EQ(cache().Count(), 0u);
    EXPECT_EQ(cache().BucketCount(), 0);
    EXPECT_TRUE(fx.title->residentItems.Empty());
}

class Keeper final : public CIdTable {
public:
    // Answers true without deleting anything, so the table can hold null values.
    bool DeleteValue(CResItem*) override { return true; }
};

// With 10 buckets, 5 and 15 share bucket 5, and 3 and -13 share bucket 3. Each insert goes to the
// head of its bucket, so bucket 3 reads -13, 3 and bucket 5 reads 15, 5. RemoveRange(4, 15)
// includes both ends of the range.
TEST(IdTableTest, EntriesGoToTheHeadOfTheirBucketWithSignedRemainders) {
    Keeper table;
    ASSERT_TRUE(table.Init(10));
    table.Insert(5, nullptr);
    table.Insert(15, nullptr);
    table.Insert(3, nullptr);
    table.Insert(-13, nullptr);  // bucket 3, not an index before the array
    EXPECT_EQ(table.IdsInOrder(), (std::vector<int32_t>{-13, 3, 15, 5}));
    table.RemoveRange(4, 15);
    EXPECT_EQ(table.IdsInOrder(), (std::vector<int32_t>{-13, 3}));
    table.RemoveAll();
}

// A zero or negative bucket count is refused.
TEST(IdTableTest, InitRefusesNoBuckets) {
    Keeper table;
    EXPECT_FALSE(table.Init(0));
    EXPECT_FALSE(table.Init(-1));
}

}  // namespace
