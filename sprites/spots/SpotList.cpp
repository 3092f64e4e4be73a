// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/spots/SpotList.h"

#include "base/ByteOrder.h"
#include "resources/ResMgr.h"
#include "resources/TagCode.h"
#include "sprites/core/SpriteHost.h"

std::vector<uint16_t> CSpotList::ParseSpotIds(std::span<const uint8_t> item) {
    std::vector<uint16_t> ids;
    ids.reserve(item.size() / 2);
    for (size_t at = 2; at + 2 <= item.size(); at += 2) ids.push_back(le::U16(item, at));
    return ids;
}

int CSpotList::LoadSpots(int listId) {
    CResMgr* files = host_.GetResMgr(listId);
    ResEntry* entry = files ? files->Find(tags::SP, listId) : nullptr;
    if (!entry) return 0;
    std::vector<uint8_t> item(entry->size);
    entry->position = 0;
    // Seek and read are repeated through the media prompt; giving up reads nothing.
    if (!files->Read(item.data(), *entry, entry->size)) return 0;
    for (uint16_t id : ParseSpotIds(item)) {
        auto spot = std::make_unique<CSpot>(id, &host_);
        if (spot->Load()) Append(std::move(spot));
    }
    return 1;
}

int CSpotList::Click(Point p) const {
    for (const auto& spot : spots_) {
        // The first spot that takes the click ends the search; the handler may
        // have emptied the list, so nothing more of it is read.
        if (spot->Click(p)) return 1;
    }
    return 0;
}

CSpot* CSpotList::Find(int id) const {
    for (const auto& spot : spots_) {
        if (spot->number == id) return spot.get();
    }
    return nullptr;
}
