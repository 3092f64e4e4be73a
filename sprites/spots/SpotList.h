// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// CSpotList: the hot spots of the running module, in the order of its "SP#" item
// (a header word, then one unsigned 16-bit absolute spot id per word). The list
// owns its spots; the first spot listed takes a click.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/Types.h"
#include "sprites/spots/Spot.h"

class CSpotList {
public:

    // The host must outlive the list; spots are loaded through it.
    explicit CSpotList(ISpriteHost& host) : host_(host) {}


    // Loads the module's spots (list id = module * 1000); 1 when the list was read.
    int LoadSpots(int listId);
    // The spot ids of an "SP#" item: (size / 2 - 1) words after the header; an odd
    // last byte is not a word.
    static std::vector<uint16_t> ParseSpotIds(std::span<const uint8_t> item);
    // 1 when a spot with a handler took the click.
    int Click(Point p) const;
    CSpot* Find(int id) const;
    void Append(std::unique_ptr<CSpot> spot) { spots_.push_back(std::move(spot)); }
    void DeleteAll() { spots_.clear(); }

    size_t Size() const { return spots_.size(); }
    CSpot* At(size_t index) const { return spots_[index].get(); }

private:
    ISpriteHost& host_;
    std::vector<std::unique_ptr<CSpot>> spots_;
};
