// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/core/AnimInstr.h"

#include <cstdlib>

#include "base/ByteOrder.h"
#include "sprites/core/AnimList.h"
#include "sprites/core/SpriteCache.h"
#include "sprites/core/SpriteHost.h"

namespace {

// Indexed by opcode value, so the order must match AnimOpcode from AI_NOP (0) to AI_SWAP_SPRITE
// (21); AI_EMPTY (-1) is answered before the table is used.
constexpr const char* kOpcodeNames[] = {
    "AI_NOP",           "AI_SET_SPRITE",     "AI_MOVE_BY",   "AI_WAIT",          "AI_PLAY_SOUND",
    "AI_PLAY_ON_CHANNEL", "AI_STOP_SOUND",   "AI_RESTART",   "AI_MOVE_TO",       "AI_LABEL",
    "AI_CALL",          "AI_WAIT_SOUND",     "AI_LOOP",      "AI_WAIT_SIGNAL",   "AI_SIGNAL",
    "AI_IF_SOUND_JUMP", "AI_NOTIFY",         "AI_YIELD",     "AI_MARK_TIME",     "AI_WAIT_UNTIL_MARK",
    "AI_STEP_SPRITE",   "AI_SWAP_SPRITE",
};

// sign(value) * ResolveResId(|value|), the form sound numbers travel in.
int32_t ResolveSigned(ISpriteHost& host, int32_t value) {
    // Widening to 64 bits before llabs lets INT32_MIN give the positive magnitude 2147483648
    // instead of overflowing.
    int64_t magnitude = std::llabs(static_cast<int64_t>(value));
    // Resource numbers are 16-bit; larger magnitudes cannot name anything.
    if (magnitude > 0x7FFF) return value;
    int32_t resolved = host.ResolveResId(static_cast<int>(magnitude));
    // The sign survives resolving: -5 resolves 5 to some id R and answers -R.
    return value < 0 ? -resolved : resolved;
}

}  // namespace

const char* AnimOpcodeName(int16_t opcode) {
    if (opcode == AI_EMPTY) return "AI_EMPTY";
    if (opcode < AI_NOP || opcode > AI_SWAP_SPRITE) return nullptr;
    return kOpcodeNames[opcode];
}

LoopOperand LoopOperand::From(uint32_t operand) {
    LoopOperand loop;
    loop.count = static_cast<int>(operand & 0xFFF);
    loop.counter = static_cast<int>((operand >> 12) & 0xFFF);
    // The cast through int8_t sign-extends the top byte, so 0xFE becomes a jump of -2; for operand
    // 0xFE003002 the fields are count 2, counter 3, jump -2.
    loop.jump = static_cast<int8_t>(operand >> 24);
    return loop;
}

uint32_t LoopOperand::Pack() const {
    // Each field is masked to its width so a large count or counter cannot spill into its
    // neighbour, and jump goes through uint8_t so a negative value fills only the top byte; for
    // in-range fields Pack undoes From.
    return (static_cast<uint32_t>(count) & 0xFFF) | ((static_cast<uint32_t>(counter) & 0xFFF) << 12) |
           (static_cast<uint32_t>(static_cast<uint8_t>(jump)) << 24);
}

// The operand is overwritten with the resolved form, so the raw number from the resource is gone
// afterwards.
void CAnimInstr::Resolve(ISpriteHost* host) {
    if (!host) return;
    switch (opcode) {
        case AI_SET_SPRITE: {
            int32_t id = host->ResolveResId(Low());
            // Only the resolved id is kept; asking the cache here makes the sprite present before
            // the instruction runs.
            if (CSpriteCache* sprites = host->Sprites()) sprites->GetSprite(id, 1);
            operand = static_cast<uint32_t>(id);
            break;
        }
        case AI_PLAY_SOUND:
        case AI_PLAY_ON_CHANNEL: {
            int32_t number = ResolveSigned(*host, Value());
            if (CAnimList* anims = host->Anims()) anims->Sound().Preload(number);
            operand = static_cast<uint32_t>(number);
            break;
        }
        case AI_MOVE_TO: {
            const Point origin = host->SceneOrigin();
            // Example: Low 10, High 20, origin (100, 50) packs x 110 and y 70; each sum is
            // truncated to 16 bits.
            operand = PackXY(static_cast<int16_t>(Low() + origin.x), static_cast<int16_t>(High() + origin.y));
            break;
        }
        case AI_WAIT_SOUND:
            operand = static_cast<uint32_t>(ResolveSigned(*host, Value()));
            break;
        case AI_SWAP_SPRITE:
            operand = static_cast<uint32_t>(host->ResolveResId(Low()));
            break;
        default:
            break;
    }
}

std::vector<AniRecord> ParseAniItem(std::span<const uint8_t> item) {
    std::vector<AniRecord> records;
    records.reserve(item.size() / AniRecord::kSize);
    // A 20-byte item yields at most three records (18 bytes); the last 2 bytes are never read.
    for (size_t at = 0; at + AniRecord::kSize <= item.size(); at += AniRecord::kSize) {
        // Opcode in the first two bytes, operand in the next four.
        AniRecord record{le::S16(item, at), le::U32(item, at + 2)};
        if (record.opcode == AI_EMPTY) break;
        records.push_back(record);
    }
    return records;
}
