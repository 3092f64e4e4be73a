// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/ResidentItemList.h"

#include <cstring>
#include <new>

#include "resources/ResItem.h"

std::unique_ptr<uint8_t[]> HeapBlockSource::TryGet(size_t size, bool zeroFill) {
    // A size of 0 asks for one byte and zero-fills none of it.
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[size > 0 ? size : 1]);
    if (block && zeroFill) std::memset(block.get(), 0, size);
    return block;
}

void ResidentItemList::Touch(CMemChunk* item) {
    auto found = where_.find(item);
    if (found != where_.end()) {
        items_.splice(items_.begin(), items_, found->second);
        return;
    }
    items_.push_front(item);
    where_[item] = items_.begin();
}

void ResidentItemList::Remove(CMemChunk* item) {
    auto found = where_.find(item);
    if (found == where_.end()) return;
    items_.erase(found->second);
    where_.erase(found);
}

bool ResidentItemList::Purge(size_t count) {
    // Counts below 4 purge one item and return false on an empty list; larger counts return true
    // even when the list runs out.
    if (count < 4) {
        if (items_.empty()) return false;
        count = 1;
    }
    for (size_t i = 0; i < count && !items_.empty(); ++i) {
        CMemChunk* item = items_.back();
        Remove(item);
        // Memory the program made itself leaves the list but is kept.
        if (item->purgeable) item->ReleaseData();
    }
    return true;
}

std::unique_ptr<uint8_t[]> ResidentItemList::Allocate(uint32_t flags, size_t size) {
    const bool zero = (flags & kAllocZero) != 0;
    for (;;) {
        auto block = source_->TryGet(size, zero);
        // The probe checks for head-room beyond the block; both are freed before purging.
        auto probe = source_->TryGet(kHeadRoom, false);
        if (block && probe && items_.size() < kMaxItems) return block;
        block.reset();
        probe.reset();
        // Half the list, or 100 once it holds 200 or more: 150 items purge 75, and 3 items purge 1
        // through Purge's minimum.
        size_t count = items_.size() < 200 ? items_.size() / 2 : 100;
        if (!Purge(count)) break;
    }
    // Once nothing is left to purge, a last try without head-room or item limit decides.
    return source_->TryGet(size, zero);
}
