// SPDX-License-Identifier: GPL-3.0-or-later
#include "activity/FieldItem.h"

#include "activity/FirstPersonView.h"
#include "sprites/core/AnimInstr.h"

FieldItem::FieldItem(int16_t sprite, int16_t offsetX, int16_t offsetY)
    : mapSprite(sprite), mapOffsetX(offsetX), mapOffsetY(offsetY) {
    // Both animations start at (0,0) with sprite 2, the blank sprite, until PlaceOnMap or the view
    // sets a picture.
    mapIcon = VtrCreateAnim(0, 0, 2);
    viewAnim = VtrCreateAnim(0, 0, 2);
    // Only the view picture is clipped, so it cannot draw outside the view rectangle.
    VtrAnimClip(viewAnim, &FirstPersonView::kViewRect);
}

FieldItem::~FieldItem() {
    VtrDeleteAnim(viewAnim);
    VtrDeleteAnim(mapIcon);
}

void FieldItem::QueueOnView(int16_t opcode, uint32_t operand) { VtrAnimInstr(viewAnim, opcode, operand); }

void FieldItem::PlaceOnMap(int16_t x, int16_t y) {
    // The sprite is set again on every call, then a move is queued. The offset centres the icon on
    // the cell: (-6,-3) for a marble, (-8,-8) for a blocker.
    VtrAnimSetSprite(mapIcon, mapSprite);
    VtrAnimInstr(mapIcon, AI_MOVE_TO,
                 CAnimInstr::PackXY(static_cast<int16_t>(x + mapOffsetX), static_cast<int16_t>(y + mapOffsetY)));
}

void FieldItem::Remap(const uint8_t* table) {
    VtrAnimRemap(mapIcon, table);
    VtrAnimRemap(viewAnim, table);
}

MarbleRemap::MarbleRemap(int16_t colour)
    : bytes{2, 0, 16, static_cast<uint8_t>(16 + 2 * colour), 17, static_cast<uint8_t>(17 + 2 * colour)} {}

Marble::Marble(int16_t marbleColour, int16_t sprite)
    : FieldItem(sprite, kMapOffsetX, kMapOffsetY), colour(marbleColour) {
    // Colour 0 gets no remap and keeps the sprite's own colours.
    if (colour != 0) Remap(MarbleRemap(colour).Table());
}

void Marble::QueueOnView(int16_t opcode, uint32_t operand) {
    if (opcode == AI_SET_SPRITE) {
        const auto size = static_cast<int16_t>(operand);
        // The view passes sizes as 16-bit values, so casting back to int16 turns 65436 into -100,
        // which selects sprite 2. For a map sprite of 700, size 3 shows sprite 702.
        operand = size == -100 ? 2u : static_cast<uint32_t>(size + mapSprite - 1);
    }
    FieldItem::QueueOnView(opcode, operand);
}

Blocker::Blocker() : FieldItem(kMapSprite, -8, -8) {}

void Blocker::QueueOnView(int16_t opcode, uint32_t operand) {
    if (opcode == AI_SET_SPRITE) {
        const auto size = static_cast<int16_t>(operand);
        // Size 2 shows sprite 847.
        operand = size == -100 ? 2u : static_cast<uint32_t>(size + kViewSpriteBase);
    }
    FieldItem::QueueOnView(opcode, operand);
}
