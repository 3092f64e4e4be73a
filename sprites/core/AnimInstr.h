// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// CAnimInstr: one instruction of an animation program, and the "ANI" item that
// holds a program as 6-byte little-endian records (opcode, operand).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class ISpriteHost;

// Opcodes. Anything outside AI_EMPTY..AI_SWAP_SPRITE does nothing and advances.
enum AnimOpcode : int16_t {
    AI_EMPTY = -1,
    AI_NOP = 0,
    AI_SET_SPRITE = 1,
    AI_MOVE_BY = 2,
    AI_WAIT = 3,
    AI_PLAY_SOUND = 4,
    AI_PLAY_ON_CHANNEL = 5,
    AI_STOP_SOUND = 6,
    AI_RESTART = 7,
    AI_MOVE_TO = 8,
    AI_LABEL = 9,
    AI_CALL = 10,
    AI_WAIT_SOUND = 11,
    AI_LOOP = 12,
    AI_WAIT_SIGNAL = 13,
    AI_SIGNAL = 14,
    AI_IF_SOUND_JUMP = 15,
    AI_NOTIFY = 16,
    AI_YIELD = 17,
    AI_MARK_TIME = 18,
    AI_WAIT_UNTIL_MARK = 19,
    AI_STEP_SPRITE = 20,
    AI_SWAP_SPRITE = 21,
};

// The name of an opcode ("AI_WAIT"), or null for one outside the table.
const char* AnimOpcodeName(int16_t opcode);

// The three fields packed into an AI_LOOP operand: repeat count n (bits 0-11),
// remaining counter c (bits 12-23; 4095 never counts down) and a signed jump
// (bits 24-31).
struct LoopOperand {
    static constexpr int kEndless = 4095;
    int count = 0;
    int counter = 0;
    int jump = 0;

    static LoopOperand From(uint32_t operand);
    uint32_t Pack() const;
};

class CAnimInstr {
public:
    using Routine = void (*)();

    CAnimInstr() = default;
    CAnimInstr(int16_t op, uint32_t value) : opcode(op), operand(value) {}

    // Two 16-bit values: low half first (x, count, ticks), high half second (y, jump).
    static uint32_t PackXY(int16_t low, int16_t high) {
        return static_cast<uint16_t>(low) | (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16);
    }
    int16_t Low() const { return static_cast<int16_t>(operand & 0xFFFF); }
    int16_t High() const { return static_cast<int16_t>(operand >> 16); }
    int32_t Value() const { return static_cast<int32_t>(operand); }

    // Fits the operand to the running module as AddInstr does: resolves sprite
    // and sound numbers (preloading them) and adds the scene origin to AI_MOVE_TO.
    // Without a host the operand stays as it is.
    void Resolve(ISpriteHost* host);

    int16_t opcode = AI_EMPTY;
    uint32_t operand = 0;
    // AI_CALL's routine. Only program code sets it; an AI_CALL read from a
    // resource has none and does nothing.
    Routine routine = nullptr;
};

// One record of an "ANI" item.
struct AniRecord {
    static constexpr size_t kSize = 6;
    int16_t opcode = AI_EMPTY;
    uint32_t operand = 0;
    friend bool operator==(const AniRecord&, const AniRecord&) = default;
};

// The records of an "ANI" item up to (not including) the first whose opcode is
// AI_EMPTY, or to the last whole record; a partial record at the end is ignored.
std::vector<AniRecord> ParseAniItem(std::span<const uint8_t> item);
