// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's sprites by resource id. The cache owns every sprite in it; animations,
// statics, buttons and the scanner hold plain pointers. Sprite n*1000+2 means "no
// sprite"; n*1000+1 is the shared sprite 1 of module 0.

#include <cstdint>

#include "sprites/core/IdTable.h"
#include "sprites/core/Sprite.h"

class ISpriteHost;

class CSpriteCache : public CIdTable {
public:
    static constexpr int32_t kBuckets = 100;

    // host: where sprites are loaded from; without one nothing loads.
    explicit CSpriteCache(ISpriteHost* host = nullptr) : host_(host) {}
    ~CSpriteCache() override;

    bool DeleteValue(CResItem* value) override;
    void RemoveAll() override;

    // The sprite for id, created on first use; with load set, its pixels are loaded
    // too and null answers a sprite that cannot be loaded.
    CSprite* GetSprite(int32_t id, int16_t load);
    // Applies the "HT#" origin table of a module (base id = module * 1000).
    void LoadOrigins(int32_t baseId);
    // Deletes one sprite, or every sprite of a module, whether purgeable or not.
    void DropSprite(int32_t id);
    void DropModule(int32_t module);

    // Applies one decoded origin table; records are 6 bytes, a partial tail is ignored.
    void ApplyOrigins(const uint8_t* bytes, size_t size);

    int32_t forced = 0;

private:
    ISpriteHost* host_ = nullptr;
};
