// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A title with module 4's file in a temporary folder, the animation, spot and idle
// lists in place and a handler table the test fills in.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/ByteOrder.h"
#include "engine/ModuleHandlers.h"
#include "sprites/core/AnimList.h"
#include "sprites/core/SpriteCache.h"
#include "sprites/spots/Idle.h"
#include "sprites/spots/SpotList.h"
#include "tests/support/TitleData.h"

namespace test {

inline std::vector<uint8_t> AniItem(const std::vector<AniRecord>& records) {
    std::vector<uint8_t> out;
    for (const AniRecord& r : records) {
        le::AppendS16(out, r.opcode);
        le::AppendU32(out, r.operand);
    }
    return out;
}

// "SPT" record: rectangle, then mask bytes if any.
inline std::vector<uint8_t> SpotRecord(int16_t left, int16_t top, int16_t right, int16_t bottom,
                                       const std::vector<uint8_t>& mask = {}) {
    std::vector<uint8_t> out;
    for (int16_t v : {left, top, right, bottom}) le::AppendS16(out, v);
    out.insert(out.end(), mask.begin(), mask.end());
    return out;
}

// "SP#" item: header word, then the ids.
inline std::vector<uint8_t> SpotListItem(const std::vector<uint16_t>& ids) {
    std::vector<uint8_t> out;
    le::AppendU16(out, static_cast<uint16_t>(ids.size()));
    for (uint16_t id : ids) le::AppendU16(out, id);
    return out;
}

class AnimFixture : public ::testing::Test {
protected:
    // Module 4 with sprites 4005 (10 x 10 of colour 20) and 4006 (4 x 4 of 21)
    // plus whatever AddItems adds.
    void OpenModule4(const std::function<void(ResFileWriter&)>& addItems = {}) {
        ResFileWriter m4;
        m4.Add("SPR", 4005, SolidSprite(10, 10, 20));
        m4.Add("SPR", 4006, SolidSprite(4, 4, 21));
        if (addItems) addItems(m4);
        fx.WriteModule(4, m4);
        ASSERT_TRUE(fx.title->OpenResourceFile(4, false));
        fx.title->module.currentModule = 4;
    }
    void SetUp() override {
        fx.title->module.anims = std::make_unique<CAnimList>(fx.title->spriteHost);
        fx.title->module.spots = std::make_unique<CSpotList>(fx.title->spriteHost);
        fx.title->module.idleTasks = std::make_unique<CIdleList>(fx.title->Platform().clock.get());
        fx.title->module.handlers = &handlers;
    }
    CAnimList& anims() { return *fx.title->module.anims; }
    CSpriteCache& cache() { return *fx.title->module.sprites; }

    TitleFixture fx;
    ModuleHandlers handlers;
};

}  // namespace test
