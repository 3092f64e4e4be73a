// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/core/SpriteCache.h"

#include <vector>

#include "base/ByteOrder.h"
#include "resources/ResMgr.h"
#include "resources/ResidentItemList.h"
#include "resources/TagCode.h"
#include "sprites/core/SpriteHost.h"

// Deletes every sprite through RemoveAll, purgeable or not.
CSpriteCache::~CSpriteCache() { RemoveAll(); }

bool CSpriteCache::DeleteValue(CResItem* value) {
    // Answers false and keeps a sprite that is not purgeable, unless a forced removal is under
    // way.
    if (!forced && !value->purgeable) return false;
    delete value;
    return true;
}

void CSpriteCache::RemoveAll() {
    // forced is raised only around the base removal, so later removals spare sprites that are not
    // purgeable again.
    forced = 1;
    CIdTable::RemoveAll();
    forced = 0;
}

CSprite* CSpriteCache::GetSprite(int32_t id, int16_t load) {
    if (host_) host_->ServiceSound();
    // Ids ending in 2 name no sprite; any id ending in 1, such as 5001, becomes the shared sprite
    // 1.
    if (id % 1000 == 2) return nullptr;
    if (id % 1000 == 1) id = 1;
    auto* sprite = static_cast<CSprite*>(Lookup(id));
    if (!sprite) {
        sprite = new CSprite(id, host_);
        Insert(id, sprite);
    }
    // A sprite whose load fails stays in the cache with its pixels not valid; only the answer is
    // null.
    if (load && !sprite->pixelsValid && !sprite->Load()) return nullptr;
    if (host_ && host_->ResidentItems().Contains(sprite)) host_->ResidentItems().Touch(sprite);
    return sprite;
}

void CSpriteCache::LoadOrigins(int32_t baseId) {
    if (!host_) return;
    CResMgr* files = host_->GetResMgr(baseId);
    ResEntry* entry = files ? files->Find(tags::HT, baseId) : nullptr;
    if (!entry || entry->size == 0) return;
    std::vector<uint8_t> bytes(entry->size);
    entry->position = 0;
    // The resource manager repeats a failed seek or read through the media prompt;
    // when the user gives up, the table is skipped.
    if (!files->Read(bytes.data(), *entry, entry->size)) return;
    ApplyOrigins(bytes.data(), bytes.size());
}

void CSpriteCache::ApplyOrigins(const uint8_t* bytes, size_t size) {
    std::span<const uint8_t> table(bytes, size);
    // Each record is a little-endian 16-bit id, originX and originY; with size 14, records start
    // at 0 and 6 and the last 2 bytes are skipped.
    for (size_t at = 0; at + 6 <= size; at += 6) {
        int id = le::S16(table, at);
        if (host_) id = host_->ResolveResId(id);
        CSprite* sprite = GetSprite(id, 0);
        if (!sprite) continue;
        sprite->originX = le::S16(table, at + 2);
        sprite->originY = le::S16(table, at + 4);
    }
}

void CSpriteCache::DropSprite(int32_t id) {
    forced = 1;
    RemoveRange(id, id);
    forced = 0;
}

void CSpriteCache::DropModule(int32_t module) {
    forced = 1;
    // Module 3 covers ids 3000 through 3999.
    RemoveRange(module * 1000, module * 1000 + 999);
    forced = 0;
}
