// SPDX-License-Identifier: GPL-3.0-or-later
// anim: an "ANI" script one instruction a line, for people who write scripts.

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "resources/ResMgr.h"
#include "resources/TagCode.h"
#include "sprites/core/AnimInstr.h"
#include "tools/restool/Commands.h"

namespace restool {
namespace {

// "to N" for a jump from index at; jumps are relative to the instruction itself.
std::string Target(size_t at, int64_t jump) { return " (to " + std::to_string(static_cast<int64_t>(at) + jump + 1) + ")"; }

// Handles 0 and -1 are given a note; any other value prints as a bare number.
std::string Handle(int handle) {
    if (handle == 0) return std::to_string(handle) + " (this animation's sound)";
    if (handle == -1) return std::to_string(handle) + " (every voice)";
    return std::to_string(handle);
}

// One line per instruction: its index, opcode name and decoded operand; CAnimInstr splits the raw
// operand into Low, High and Value, and the opcode decides which of them is shown.
std::string DescribeAnimInstr(size_t at, const AniRecord& r) {
    CAnimInstr in(r.opcode, r.operand);
    const char* name = AnimOpcodeName(r.opcode);
    // An opcode without a name prints as "unknown-" and its number.
    std::string text = std::to_string(at) + " " + (name ? name : "unknown-" + std::to_string(r.opcode));
    std::string operand;
    switch (r.opcode) {
        case AI_SET_SPRITE:
        case AI_SWAP_SPRITE: operand = "sprite " + std::to_string(in.Low()); break;
        case AI_MOVE_BY: operand = "dx " + std::to_string(in.Low()) + " dy " + std::to_string(in.High()); break;
        case AI_MOVE_TO: operand = "x " + std::to_string(in.Low()) + " y " + std::to_string(in.High()); break;
        case AI_WAIT: operand = "ticks " + std::to_string(r.operand); break;
        case AI_PLAY_SOUND:
        case AI_PLAY_ON_CHANNEL:
            // A negative sound number is marked as played backwards.
            operand = "sound " + std::to_string(in.Value()) + (in.Value() < 0 ? " (backwards)" : "");
            break;
        case AI_STOP_SOUND: operand = "handle " + Handle(in.Low()); break;
        case AI_CALL: operand = "routine (none from a resource: does nothing)"; break;
        case AI_WAIT_SOUND: operand = "handle " + Handle(in.Low()); break;
        case AI_LOOP: {
            // LoopOperand splits the operand into count, counter and jump; the kEndless counter
            // prints as "endless".
            LoopOperand loop = LoopOperand::From(r.operand);
            operand = "count " + std::to_string(loop.count) + " counter " +
                      (loop.counter == LoopOperand::kEndless ? std::string("endless") : std::to_string(loop.counter)) +
                      " jump " + std::to_string(loop.jump) + Target(at, loop.jump);
            break;
        }
        case AI_WAIT_SIGNAL:
        case AI_SIGNAL:
        case AI_NOTIFY: operand = "value " + std::to_string(in.Value()); break;
        case AI_IF_SOUND_JUMP: operand = "jump " + std::to_string(in.Value()) + Target(at, in.Value()); break;
        case AI_WAIT_UNTIL_MARK:
            // Low holds the ticks and High the jump, whose target is shown like a loop's.
            operand = "ticks " + std::to_string(in.Low()) + " jump " + std::to_string(in.High()) + Target(at, in.High());
            break;
        case AI_STEP_SPRITE: operand = "delta " + std::to_string(in.Value()); break;
        // These opcodes carry no operand, so the line ends after the name.
        case AI_NOP:
        case AI_RESTART:
        case AI_LABEL:
        case AI_YIELD:
        case AI_MARK_TIME: break;
        // Any other opcode: the raw operand in hex, "0x" and eight digits, which fits the 16-byte
        // buffer.
        default: {
            char raw[16];
            std::snprintf(raw, sizeof raw, "0x%08X", r.operand);
            operand = std::string("operand ") + raw + " (does nothing)";
            break;
        }
    }
    // Avoids a trailing space when there is no operand.
    return operand.empty() ? text : text + " " + operand;
}

}  // namespace

// Takes the archive path and the ANI item number, and prints the item as one instruction a line.
int Anim(Args args) {
    unsigned number = 0;
    if (args.size() != 2) return UsageError("anim");
    auto [end, ec] = std::from_chars(args[1].data(), args[1].data() + args[1].size(), number);
    // The number must fill the whole argument in decimal and be at most 0xFFFF, so "12x", "-1" or
    // "70000" is a usage error.
    if (ec != std::errc() || end != args[1].data() + args[1].size() || number > 0xFFFF) return UsageError("anim");
    CResMgr files;
    if (!files.Open(args[0])) {
        std::fprintf(stderr, "restool: %s: %s\n", args[0].c_str(), DescribeResOpenError(files.LastOpenError()));
        return 1;
    }
    ResEntry* entry = files.Find(tags::ANI, static_cast<int>(number));
    if (!entry) {
        std::fprintf(stderr, "restool: %s: no item ANI %u\n", args[0].c_str(), number);
        return 1;
    }
    // The buffer is sized to the item, and position is reset so the read starts at the item's
    // first byte.
    std::vector<uint8_t> item(entry->size);
    entry->position = 0;
    if (!files.Read(item.data(), *entry, entry->size)) {
        std::fprintf(stderr, "restool: %s: the item's bytes cannot be read\n", args[0].c_str());
        return 1;
    }
    // Each record is printed with its index in the parsed list, the index the jump targets count
    // from.
    std::vector<AniRecord> records = ParseAniItem(item);
    for (size_t i = 0; i < records.size(); ++i) std::printf("%s\n", DescribeAnimInstr(i, records[i]).c_str());
    return 0;
}

}  // namespace restool
