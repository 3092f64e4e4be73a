// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/core/IdTable.h"

#include <cstdlib>
#include <new>

CIdTable::~CIdTable() {
    // Entries left by a table that was never emptied are unlinked, not deleted: the
    // derived table that knew how to delete them is gone already.
    for (Entry* head : buckets_) {
        while (head) {
            Entry* next = head->next;
            delete head;
            head = next;
        }
    }
}

bool CIdTable::Init(int32_t bucketCount) {
    if (bucketCount <= 0) return false;
    try {
        buckets_.assign(static_cast<size_t>(bucketCount), nullptr);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

size_t CIdTable::BucketOf(int32_t id) const {
    // The remainder keeps the sign of the id; a negative id uses the bucket of its
    // magnitude rather than indexing before the array.
    int64_t r = static_cast<int64_t>(id) % static_cast<int64_t>(buckets_.size());
    return static_cast<size_t>(r < 0 ? -r : r);
}

void CIdTable::Insert(int32_t id, CResItem* value) {
    if (buckets_.empty()) Init(1);
    Entry*& head = buckets_[BucketOf(id)];
    Entry* entry = new Entry{id, value, head, nullptr};
    if (head) head->previous = entry;
    head = entry;
    ++count_;
}

CResItem* CIdTable::Lookup(int32_t id) const {
    if (buckets_.empty()) return nullptr;
    for (Entry* e = buckets_[BucketOf(id)]; e; e = e->next) {
        if (e->id == id) return e->value;
    }
    return nullptr;
}

void CIdTable::RemoveRange(int32_t low, int32_t high) {
    for (Entry*& head : buckets_) {
        Entry* e = head;
        while (e) {
            Entry* next = e->next;
            if (e->id >= low && e->id <= high && DeleteValue(e->value)) {
                if (e->previous) e->previous->next = e->next;
                else head = e->next;
                if (e->next) e->next->previous = e->previous;
                delete e;
                --count_;
            }
            e = next;
        }
    }
}

void CIdTable::RemoveAll() {
    // Every id, negative ones included, so that no entry outlives the buckets.
    RemoveRange(INT32_MIN, INT32_MAX);
    std::vector<Entry*> kept;
    kept.swap(buckets_);
    for (Entry* head : kept) {
        while (head) {
            Entry* next = head->next;
            delete head;
            head = next;
        }
    }
    count_ = 0;
}

std::vector<int32_t> CIdTable::IdsInOrder() const {
    std::vector<int32_t> ids;
    for (Entry* e : buckets_) {
        for (; e; e = e->next) ids.push_back(e->id);
    }
    return ids;
}
