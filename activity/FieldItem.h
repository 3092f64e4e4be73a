// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The things that lie on the field: marbles (coloured collectables, or a puzzle's
// goal object) and blockers. Each has an icon on the overhead map and a picture in
// the first-person view, both animations created through the activity calls.

#include <cstdint>

#include "calls/VtrCalls.h"
#include "titledata/MarbleSprites.h"

class FieldItem {
public:
    FieldItem(int16_t mapSprite, int16_t mapOffsetX, int16_t mapOffsetY);
    virtual ~FieldItem();
    FieldItem(const FieldItem&) = delete;
    FieldItem& operator=(const FieldItem&) = delete;

    // Appends one instruction to the view animation.
    virtual void QueueOnView(int16_t opcode, uint32_t operand);
    // Shows the map sprite at map point (x, y) plus the map offset.
    void PlaceOnMap(int16_t x, int16_t y);
    // Gives both animations a remap (VtrAnimRemap's layout), or drops it (null).
    void Remap(const uint8_t* table);

    int16_t mapSprite;
    int16_t mapOffsetX;
    int16_t mapOffsetY;
    CVtrAnim* mapIcon = nullptr;
    CVtrAnim* viewAnim = nullptr;
    int16_t visible = 0;
};

class Marble : public FieldItem {
public:
    static constexpr int16_t kMapSprite = titledata::kPlainMarbleIcon;
    // As a map sprite: the colour's own pictures, which wear its pattern while
    // "Patterns on marbles" is on.
    static constexpr int16_t kColourIcon = -1;
    static constexpr int16_t kMapOffsetX = -6;
    static constexpr int16_t kMapOffsetY = -3;

    // Colour 0..8; colour 0 keeps the sprite's own colours, any other recolours both
    // pictures (palette pairs 16 and 17 to 16 + 2c and 17 + 2c).
    Marble(int16_t colour, int16_t mapSprite = kMapSprite);
    // AI_SET_SPRITE operands are view sizes: -100 shows nothing, v shows sprite
    // v + map sprite - 1. Other instructions pass as they are.
    void QueueOnView(int16_t opcode, uint32_t operand) override;

    int16_t colour;
};

// The 2-pair remap that recolours a marble of colour c (VtrAnimRemap's layout).
struct MarbleRemap {
    explicit MarbleRemap(int16_t colour);
    const uint8_t* Table() const { return bytes; }
    uint8_t bytes[6];
};

class Blocker : public FieldItem {
public:
    static constexpr int16_t kMapSprite = 844;
    static constexpr int16_t kViewSpriteBase = 845;
    Blocker();
    // AI_SET_SPRITE operands are view sizes: -100 shows nothing, v shows sprite
    // 845 + v.
    void QueueOnView(int16_t opcode, uint32_t operand) override;
};
