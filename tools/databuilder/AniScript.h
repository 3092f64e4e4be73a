// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds "ANI" animation scripts: the engine's 6-byte records (opcode, 32-bit
// operand), ended by a record with opcode AI_EMPTY. Sprite and sound numbers are
// written as given, module-relative (0..999) as the activity's scripts use them; the
// engine resolves them when it loads the script.

#include <cstdint>
#include <vector>

#include "sprites/core/AnimInstr.h"

namespace databuilder {

class AniScript {
public:
    AniScript& SetSprite(int sprite) { return Add(AI_SET_SPRITE, Word(sprite)); }  // 2 = no sprite
    AniScript& MoveBy(int dx, int dy) { return Add(AI_MOVE_BY, Pair(dx, dy)); }
    AniScript& MoveTo(int x, int y) { return Add(AI_MOVE_TO, Pair(x, y)); }
    AniScript& Wait(int ticks) { return Add(AI_WAIT, Word(ticks)); }
    AniScript& PlaySound(int sound) { return Add(AI_PLAY_SOUND, Word(sound)); }
    AniScript& PlayOnChannel(int sound) { return Add(AI_PLAY_ON_CHANNEL, Word(sound)); }
    AniScript& StopSound(int handle = 0) { return Add(AI_STOP_SOUND, Pair(handle, 0)); }  // -1: every voice
    AniScript& WaitSound(int handle = 0) { return Add(AI_WAIT_SOUND, Pair(handle, 0)); }  // 0: its own sound
    AniScript& WaitSignal(int value) { return Add(AI_WAIT_SIGNAL, Word(value)); }
    AniScript& Signal(int value) { return Add(AI_SIGNAL, Word(value)); }
    AniScript& Notify(int value) { return Add(AI_NOTIFY, Word(value)); }
    AniScript& Yield() { return Add(AI_YIELD, 0); }
    AniScript& MarkTime() { return Add(AI_MARK_TIME, 0); }
    AniScript& WaitUntilMark(int ticks, int jump) { return Add(AI_WAIT_UNTIL_MARK, Pair(ticks, jump)); }
    AniScript& StepSprite(int delta) { return Add(AI_STEP_SPRITE, Word(delta)); }
    AniScript& SwapSprite(int sprite) { return Add(AI_SWAP_SPRITE, Word(sprite)); }
    AniScript& IfSoundJump(int jump) { return Add(AI_IF_SOUND_JUMP, Word(jump)); }
    AniScript& Label() { return Add(AI_LABEL, 0); }
    AniScript& Nop() { return Add(AI_NOP, 0); }
    // Loops back to the start for ever (the script never finishes by itself).
    AniScript& Restart() { return Add(AI_RESTART, 0); }

    // Runs the last `blockLength` instructions `times` times in all (an AI_LOOP whose
    // counter starts at its count, so that the block can run again later). Throws
    // std::logic_error when the loop cannot be written.
    AniScript& Repeat(int times, int blockLength);
    // Runs the last `blockLength` instructions for ever (counter 4095).
    AniScript& RepeatForever(int blockLength);

    // Splices another script's instructions in (without its end record).
    AniScript& Append(const AniScript& other);

    size_t Size() const { return records_.size(); }
    const std::vector<AniRecord>& Records() const { return records_; }

    // The item's bytes: every record, then the end record.
    std::vector<uint8_t> Bytes() const;

private:
    AniScript& Add(AnimOpcode op, uint32_t operand) {
        records_.push_back(AniRecord{op, operand});
        return *this;
    }
    static uint32_t Word(int value) { return static_cast<uint32_t>(value); }
    static uint32_t Pair(int low, int high);
    AniScript& Loop(int times, int counter, int blockLength);

    std::vector<AniRecord> records_;
};

}  // namespace databuilder
