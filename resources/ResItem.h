// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Base classes of everything loaded from a resource file.

#include <cstdint>

class IResourceHost;
struct ResEntry;

// A block of memory owned by an item. Purgeable memory may be released behind the
// owner's back by ResidentItemList and is rebuilt from the resource file on the
// owner's next GetData; memory the program made itself is never purgeable.
class CMemChunk {
public:
    CMemChunk() = default;
    explicit CMemChunk(IResourceHost* host) : host(host) {}
    virtual ~CMemChunk();
    // Releases the item's data; it is rebuilt on the next GetData.
    virtual void ReleaseData() {}

    int purgeable = 0;
    // Where the item's memory budget is; null: none, the item lives on the heap.
    IResourceHost* host = nullptr;
};

// An item loaded from a resource file, by its global resource number.
class CResItem : public CMemChunk {
public:
    // host: where the number is resolved and the item's file found; null finds nothing.
    explicit CResItem(int number, IResourceHost* host = nullptr) : CMemChunk(host), number(number) {}

    virtual void* GetData() = 0;
    virtual void SetData(void* data) = 0;
    virtual uint32_t GetType() const = 0;
    virtual bool Load() = 0;

    // Looks the item up (resolving its number) the first time and keeps the record.
    ResEntry* FindEntry();

    int number;
    ResEntry* entry = nullptr;
};
