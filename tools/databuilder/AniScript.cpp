// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/AniScript.h"

#include <stdexcept>
#include <string>

#include "base/ByteOrder.h"

namespace databuilder {

// The range is checked before the narrowing casts, so an operand outside int16 throws instead of
// wrapping to another number.
uint32_t AniScript::Pair(int low, int high) {
    if (low < INT16_MIN || low > INT16_MAX || high < INT16_MIN || high > INT16_MAX) {
        throw std::logic_error("script operand pair out of 16-bit range: " + std::to_string(low) + ", " +
                               std::to_string(high));
    }
    return CAnimInstr::PackXY(static_cast<int16_t>(low), static_cast<int16_t>(high));
}

AniScript& AniScript::Loop(int times, int counter, int blockLength) {
    // The jump of -(k + 1) leads back to the first of the k instructions before the loop.
    if (times < 1 || times >= LoopOperand::kEndless || blockLength < 1 || blockLength > 127 ||
        static_cast<size_t>(blockLength) > records_.size()) {
        throw std::logic_error("a script loop of " + std::to_string(times) + " runs over " +
                               std::to_string(blockLength) + " instructions cannot be written");
    }
    LoopOperand loop{times, counter, -(blockLength + 1)};
    return Add(AI_LOOP, loop.Pack());
}

// The counter starts equal to the count, as Repeat's contract needs.
AniScript& AniScript::Repeat(int times, int blockLength) { return Loop(times, times, blockLength); }

// The check in Loop rejects kEndless as a count, so only this path writes it, with the count set
// to 1.
AniScript& AniScript::RepeatForever(int blockLength) { return Loop(1, LoopOperand::kEndless, blockLength); }

AniScript& AniScript::Append(const AniScript& other) {
    // The end record is only produced by Bytes and is never stored in records_, so splicing copies
    // instructions alone.
    records_.insert(records_.end(), other.records_.begin(), other.records_.end());
    return *this;
}

std::vector<uint8_t> AniScript::Bytes() const {
    std::vector<uint8_t> out;
    // The reserve covers every record plus the end record that Bytes appends below.
    out.reserve((records_.size() + 1) * AniRecord::kSize);
    for (const AniRecord& r : records_) {
        le::AppendS16(out, r.opcode);
        le::AppendU32(out, r.operand);
    }
    // The end record has opcode AI_EMPTY and a zero operand.
    le::AppendS16(out, AI_EMPTY);
    le::AppendU32(out, 0);
    return out;
}

}  // namespace databuilder
