// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The memory budget of item data that can be reloaded: items whose data is in
// memory, most recently used first. Allocation keeps 400,000 bytes of head-room and
// at most 500 resident items, purging the least recently used ones to get there.

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

class CMemChunk;

// Where Allocate gets its memory; tests replace it to make memory short.
class IBlockSource {
public:
    virtual ~IBlockSource() = default;
    // A block of size bytes, or null when there is no memory for it.
    virtual std::unique_ptr<uint8_t[]> TryGet(size_t size, bool zeroFill) = 0;
};

class HeapBlockSource final : public IBlockSource {
public:
    std::unique_ptr<uint8_t[]> TryGet(size_t size, bool zeroFill) override;
};

class ResidentItemList {
public:
    static constexpr size_t kHeadRoom = 400000;
    static constexpr size_t kMaxItems = 500;
    enum AllocFlags : uint32_t { kAllocZero = 1 };

    ResidentItemList() = default;
    ResidentItemList(const ResidentItemList&) = delete;
    ResidentItemList& operator=(const ResidentItemList&) = delete;

    void SetBlockSource(IBlockSource* source) { source_ = source ? source : &heap_; }

    void Touch(CMemChunk* item);
    void Remove(CMemChunk* item);
    bool Contains(const CMemChunk* item) const { return where_.count(item) != 0; }
    std::unique_ptr<uint8_t[]> Allocate(uint32_t flags, size_t size);
    bool Purge(size_t count);

    size_t Size() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }

private:
    std::list<CMemChunk*> items_;
    std::unordered_map<const CMemChunk*, std::list<CMemChunk*>::iterator> where_;
    HeapBlockSource heap_;
    IBlockSource* source_ = &heap_;
};
