// SPDX-License-Identifier: GPL-3.0-or-later
// The resident-item budget: most recently used first, purging from the far end.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "resources/ResItem.h"
#include "resources/ResidentItemList.h"

namespace {

// Stands in for a resident item. `purgeable` comes from the constructor flag, and ReleaseData only
// counts how often the list asked this item to drop its data.
class FakeItem : public CMemChunk {
public:
    explicit FakeItem(bool canPurge) { purgeable = canPurge ? 1 : 0; }
    void ReleaseData() override { ++released; }
    int released = 0;
};

// Memory that is short while `available` says so.
class ShortSource : public IBlockSource {
public:
    // Counts every request. It passes the request to the heap only while `available` is set and
    // returns true; otherwise it returns nullptr, as memory that is short would.
    std::unique_ptr<uint8_t[]> TryGet(size_t size, bool zeroFill) override {
        ++requests;
        if (available && available()) return heap.TryGet(size, zeroFill);
        return nullptr;
    }
    HeapBlockSource heap;
    std::function<bool()> available;
    int requests = 0;
};

// Touches the items in creation order, so items[0] is the oldest and items[n-1] the most recent.
// `items` owns the objects, while `list` only refers to them.
struct Pool {
    explicit Pool(size_t n, bool canPurge = true) {
        for (size_t i = 0; i < n; ++i) {
            items.push_back(std::make_unique<FakeItem>(canPurge));
            list.Touch(items.back().get());
        }
    }
    // Sums the release counts over all items, so the total is the number of ReleaseData calls the
    // list made.
    int Released() const {
        int total = 0;
        for (auto& item : items) total += item->released;
        return total;
    }
    ResidentItemList list;
    std::vector<std::unique_ptr<FakeItem>> items;
};

// After items[0] is touched again, the order from oldest is 1, 2, 3, 4, 0, so a purge of one takes
// items[1].
TEST(ResidentItemList, TouchMovesToTheFrontAndPurgeTakesTheOldest) {
    Pool pool(5);
    pool.list.Touch(pool.items[0].get());  // now the most recent
    ASSERT_TRUE(pool.list.Purge(1));
    EXPECT_EQ(pool.items[1]->released, 1);  // oldest after the touch
    EXPECT_FALSE(pool.list.Contains(pool.items[1].get()));
    EXPECT_TRUE(pool.list.Contains(pool.items[0].get()));
    EXPECT_EQ(pool.list.Size(), 4u);
}

// Touching an item that is already listed moves it and does not add a second entry. Removing an
// item that is not listed changes nothing, so two removes leave one entry.
TEST(ResidentItemList, TouchingTwiceKeepsOneEntry) {
    Pool pool(2);
    pool.list.Touch(pool.items[0].get());
    pool.list.Touch(pool.items[0].get());
    EXPECT_EQ(pool.list.Size(), 2u);
    pool.list.Remove(pool.items[0].get());
    pool.list.Remove(pool.items[0].get());
    EXPECT_EQ(pool.list.Size(), 1u);
}

// A count of 0, 1 or 3 each removes a single item, so the size goes 10, 9, 8, 7.
TEST(ResidentItemList, SmallCountsPurgeExactlyOne) {
    Pool pool(10);
    for (size_t count : {0u, 1u, 3u}) {
        size_t before = pool.list.Size();
        ASSERT_TRUE(pool.list.Purge(count));
        EXPECT_EQ(pool.list.Size(), before - 1) << count;
    }
}

TEST(ResidentItemList, PurgeOfAnEmptyListFails) {
    ResidentItemList list;
    EXPECT_FALSE(list.Purge(1));
    EXPECT_FALSE(list.Purge(3));
}

// A non-purgeable item still leaves the list when purged, but its data is not released. Touching
// it again puts it back on the list.
TEST(ResidentItemList, NonPurgeableItemsLeaveTheListButKeepTheirData) {
    Pool pool(3, /*canPurge=*/false);
    ASSERT_TRUE(pool.list.Purge(1));
    EXPECT_EQ(pool.Released(), 0);
    EXPECT_FALSE(pool.list.Contains(pool.items[0].get()));
    pool.list.Touch(pool.items[0].get());
    EXPECT_TRUE(pool.list.Contains(pool.items[0].get()));
}

// `items` is the starting list size, and `leftAfterOneRound` is the size expected once the first
// purge round has freed memory.
struct ShortMemoryCase {
    size_t items;
    size_t leftAfterOneRound;
};

class AllocateWhenShort : public ::testing::TestWithParam<ShortMemoryCase> {};

// Memory comes back as soon as anything was purged, so the list shows the size of
// the first purge round: half the list below 200 items, else 100, and at least one.
TEST_P(AllocateWhenShort, PurgesOneRoundBeforeMemoryComesBack) {
    // `available` turns true as soon as any item has been released, so Allocate succeeds right
    // after its first purge round.
    Pool pool(GetParam().items);
    ShortSource source;
    source.available = [&] { return pool.Released() > 0; };
    pool.list.SetBlockSource(&source);
    EXPECT_NE(pool.list.Allocate(0, 100), nullptr);
    EXPECT_EQ(pool.list.Size(), GetParam().leftAfterOneRound);
}

// With 3 items, half is 1, leaving 2. With 150, half is 75, leaving 75. With 300, which is at
// least 200, a round takes 100, leaving 200.
INSTANTIATE_TEST_SUITE_P(Sizes, AllocateWhenShort,
                         ::testing::Values(ShortMemoryCase{3, 2}, ShortMemoryCase{150, 75},
                                           ShortMemoryCase{300, 200}));

// With no `available` set, the source never returns memory, so Allocate keeps purging until all
// 150 items are released and the list is empty, then returns nullptr.
TEST(ResidentItemList, NoMemoryAtAllPurgesEverythingThenGivesUp) {
    Pool pool(150);
    ShortSource source;
    pool.list.SetBlockSource(&source);
    EXPECT_EQ(pool.list.Allocate(0, 100), nullptr);
    EXPECT_TRUE(pool.list.Empty());
    EXPECT_EQ(pool.Released(), 150);
}

// No block source is set here, yet allocating with 500 resident items releases 100 of them, the
// oldest first. At 400 the second allocation purges nothing.
TEST(ResidentItemList, FiveHundredResidentItemsArePurgedEvenWithPlentyOfMemory) {
    Pool pool(500);
    auto block = pool.list.Allocate(0, 64);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(pool.list.Size(), 400u);
    EXPECT_EQ(pool.Released(), 100);
    // Below the limit nothing more is purged.
    ASSERT_NE(pool.list.Allocate(0, 64), nullptr);
    EXPECT_EQ(pool.list.Size(), 400u);
}

// The list is empty, so purging frees nothing, and all three requests to the source fail.
TEST(ResidentItemList, EmptyListAndNoMemoryMakesOneLastPlainAttempt) {
    ResidentItemList list;
    ShortSource source;
    list.SetBlockSource(&source);
    EXPECT_EQ(list.Allocate(0, 10), nullptr);
    EXPECT_EQ(source.requests, 3);  // block and probe, then the block alone
}

// The kAllocZero flag asks for a zero-filled block, and every one of the 4096 bytes is checked.
TEST(ResidentItemList, ZeroFilledWhenAsked) {
    ResidentItemList list;
    auto block = list.Allocate(ResidentItemList::kAllocZero, 4096);
    ASSERT_NE(block, nullptr);
    for (size_t i = 0; i < 4096; ++i) ASSERT_EQ(block[i], 0);
}

// The item is removed before its scope ends and destroys it, so the list must keep no reference to
// it afterwards.
TEST(ResidentItemList, DestroyedItemsAreNotLeftBehind) {
    ResidentItemList list;
    {
        FakeItem item(true);
        list.Touch(&item);
        list.Remove(&item);
    }
    EXPECT_TRUE(list.Empty());
}

}  // namespace
