// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A hash table of items keyed by signed 32-bit resource id. New entries go to the
// head of their bucket; removal asks DeleteValue whether an entry may go.

#include <cstdint>
#include <memory>
#include <vector>

class CResItem;

class CIdTable {
public:
    struct Entry {
        int32_t id = 0;
        CResItem* value = nullptr;
        Entry* next = nullptr;
        Entry* previous = nullptr;
    };

    CIdTable() = default;
    virtual ~CIdTable();
    CIdTable(const CIdTable&) = delete;
    CIdTable& operator=(const CIdTable&) = delete;

    // False when the bucket array cannot be had.
    bool Init(int32_t bucketCount);
    void Insert(int32_t id, CResItem* value);
    CResItem* Lookup(int32_t id) const;
    // For every entry with low <= id <= high, in bucket order: DeleteValue, and
    // unlink the entry when it answers true.
    void RemoveRange(int32_t low, int32_t high);
    // Every entry, then the bucket array.
    virtual void RemoveAll();
    // Deletes the value when it may go; false keeps the entry.
    virtual bool DeleteValue(CResItem* value) = 0;

    int32_t BucketCount() const { return static_cast<int32_t>(buckets_.size()); }
    size_t Count() const { return count_; }
    // Ids in bucket order, heads first: how the table walks its entries.
    std::vector<int32_t> IdsInOrder() const;

private:
    size_t BucketOf(int32_t id) const;
    std::vector<Entry*> buckets_;
    size_t count_ = 0;
};
