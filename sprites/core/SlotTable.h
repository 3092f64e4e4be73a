// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SlotTable: a fixed number of slots, each holding one owned item and the indices
// of the next and previous slot in use. The used slots form one ordered chain
// (first to last); the free ones form a free chain. A slot index stays valid while
// its item is in the table, so callers keep indices rather than pointers.
//
// User-interface thread only.

#include <cstdint>
#include <memory>
#include <vector>

template <typename T>
class SlotTable {
public:
    static constexpr int kNone = -1;

    explicit SlotTable(int capacity)
        : capacity_(capacity > 0 ? capacity : 0), slots_(static_cast<size_t>(capacity_)) {
        // Free chain in index order, so the first free slot is the lowest.
        for (int i = 0; i < Capacity(); ++i) slots_[i].next = i + 1 < Capacity() ? i + 1 : kNone;
        freeHead_ = Capacity() > 0 ? 0 : kNone;
    }

    int Capacity() const { return capacity_; }
    int First() const { return first_; }
    int Last() const { return last_; }
    int Count() const { return count_; }
    bool Full() const { return freeHead_ == kNone; }
    bool InUse(int index) const { return Valid(index) && slots_[index].used; }
    int Next(int index) const { return InUse(index) ? slots_[index].next : kNone; }
    int Prev(int index) const { return InUse(index) ? slots_[index].prev : kNone; }
    T* At(int index) const { return InUse(index) ? slots_[index].item.get() : nullptr; }

    // Takes the first free slot, links it at the end of the chain and answers its
    // index; kNone (and the item destroyed) when the table is full.
    int Append(std::unique_ptr<T> item) {
        if (freeHead_ == kNone) return kNone;
        int index = freeHead_;
        Slot& s = slots_[index];
        freeHead_ = s.next;
        s.item = std::move(item);
        s.used = true;
        s.prev = last_;
        s.next = kNone;
        if (last_ != kNone) slots_[last_].next = index;
        else first_ = index;
        last_ = index;
        ++count_;
        return index;
    }

    // Puts item into a slot in use in place of the one there, without touching the
    // chain; answers the old item (null when the slot is not in use: then the new
    // item is handed back unchanged through `item`).
    std::unique_ptr<T> Replace(int index, std::unique_ptr<T>& item) {
        if (!InUse(index)) return nullptr;
        std::unique_ptr<T> old = std::move(slots_[index].item);
        slots_[index].item = std::move(item);
        return old;
    }

    // Unlinks a slot in use, puts it at the head of the free chain and answers its item.
    std::unique_ptr<T> Remove(int index) {
        if (!InUse(index)) return nullptr;
        Slot& s = slots_[index];
        if (s.prev != kNone) slots_[s.prev].next = s.next;
        else first_ = s.next;
        if (s.next != kNone) slots_[s.next].prev = s.prev;
        else last_ = s.prev;
        std::unique_ptr<T> item = std::move(s.item);
        s.used = false;
        s.prev = kNone;
        s.next = freeHead_;
        freeHead_ = index;
        --count_;
        return item;
    }

private:
    struct Slot {
        std::unique_ptr<T> item;
        int next = kNone;
        int prev = kNone;
        bool used = false;
    };

    bool Valid(int index) const { return index >= 0 && index < capacity_; }

    int capacity_;
    std::vector<Slot> slots_;
    int first_ = kNone;
    int last_ = kNone;
    int freeHead_ = kNone;
    int count_ = 0;
};
