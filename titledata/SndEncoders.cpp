// SPDX-License-Identifier: GPL-3.0-or-later
#include "titledata/SndEncoders.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "base/ByteOrder.h"
#include "titledata/SoundCodecs.h"

namespace titledata {

namespace {

constexpr size_t kBlockSize = kSoundBlockSize;
constexpr size_t kMaxBlocks = kMaxCodedBlocks;
// The 9-byte block header: u16 sample count at 0, group size at 4 and the exact first sample at 8;
// the other bytes stay 0.
constexpr size_t kBlockHeader = 9;
// A run byte is 64 + length and must stay below 128, where literal bytes begin, so no run is
// longer than 63.
constexpr int kLongestRun = 63;
constexpr int kShortestRun = 3;
// The player reads a 10-byte header before it decides that an item is raw.
constexpr size_t kShortestRaw = kRawHeadBytes;

// The delta group modes of the block coder, cheapest first: each sample moves the
// current value by a multiple of the group's step.
enum class GroupMode { Bits = 1, Pairs = 2, Nibbles = 3 };

int CodesPerByte(GroupMode mode) {
    switch (mode) {
        case GroupMode::Bits: return 8;
        case GroupMode::Pairs: return 4;
        case GroupMode::Nibbles: return 2;
    }
    return 2;
}

// What a code adds, as the player decodes it: bits ±1 step; pairs -2, -1, +1, +2
// steps; nibbles -8..-1 and +1..+8 steps (step 16 with the largest nibble adds 127).
int DeltaOf(GroupMode mode, int step, int code) {
    constexpr int kPlusOneStep = 8;  // the nibble of one step up
    constexpr int kFirstPair = 6;    // the nibble of the first pair code
    switch (mode) {
        // Bit 1 adds one step (nibble 8 is step × 1) and bit 0 subtracts it; pair codes use
        // nibbles 6..9, so step 5 gives -10, -5, +5, +10.
        case GroupMode::Bits: return code ? BlockCodedDelta(step, kPlusOneStep) : -BlockCodedDelta(step, kPlusOneStep);
        case GroupMode::Pairs: return BlockCodedDelta(step, kFirstPair + code);
        case GroupMode::Nibbles: return BlockCodedDelta(step, code);
    }
    return 0;
}

// The code whose step brings `current` closest to `target`.
int BestCode(GroupMode mode, int step, int current, int target) {
    // Results are clamped to 0..255 as the player clamps them, and a tie keeps the lowest code.
    // Example: bits, step 4, current 100, target 103: code 0 gives 96 and code 1 gives 104, so 1.
    const int codes = mode == GroupMode::Bits ? 2 : mode == GroupMode::Pairs ? 4 : 16;
    int best = 0;
    int bestError = 1 << 30;
    for (int code = 0; code < codes; ++code) {
        int error = std::abs(target - std::clamp(current + DeltaOf(mode, step, code), 0, 255));
        if (error < bestError) {
            best = code;
            bestError = error;
        }
    }
    return best;
}

struct GroupTrial {
    GroupMode mode = GroupMode::Nibbles;
    int step = 1;
    int maxError = 1 << 30;
    std::array<uint8_t, kBlockCoderGroup> codes{};
    int last = 0;  // the current value after the group
};

// Follows the targets greedily; stops early (its error then above giveUpAbove)
// once a sample misses by more than giveUpAbove.
GroupTrial TryGroup(GroupMode mode, int step, int current, std::span<const uint8_t> targets, int giveUpAbove) {
    // Codes follow the value the player will reach rather than the source, so errors do not pile
    // up; after an early stop the remaining codes stay 0 and the trial goes unused.
    GroupTrial trial{mode, step, 0, {}, current};
    for (size_t i = 0; i < targets.size(); ++i) {
        int code = BestCode(mode, step, trial.last, targets[i]);
        trial.codes[i] = static_cast<uint8_t>(code);
        trial.last = std::clamp(trial.last + DeltaOf(mode, step, code), 0, 255);
        trial.maxError = std::max(trial.maxError, std::abs(targets[i] - trial.last));
        if (trial.maxError > giveUpAbove) break;
    }
    return trial;
}

// The cheapest group within the tolerance, else the closest nibble group.
GroupTrial ChooseGroup(int current, std::span<const uint8_t> targets) {
    // Modes go cheapest first, with steps 1..16 within each, and the first trial within
    // kBlockCoderTolerance wins. A nibble trial gives up once it cannot beat the closest nibble
    // trial so far, which is returned when nothing fits.
    GroupTrial closest;
    for (GroupMode mode : {GroupMode::Bits, GroupMode::Pairs, GroupMode::Nibbles}) {
        for (int step = 1; step <= 16; ++step) {
            const int giveUp = mode == GroupMode::Nibbles ? closest.maxError - 1 : kBlockCoderTolerance;
            GroupTrial trial = TryGroup(mode, step, current, targets, std::max(giveUp, kBlockCoderTolerance));
            if (trial.maxError <= kBlockCoderTolerance) return trial;
            if (mode == GroupMode::Nibbles && trial.maxError < closest.maxError) closest = trial;
        }
    }
    return closest;
}

void AppendGroup(std::vector<uint8_t>& out, const GroupTrial& group) {
    const int mode = static_cast<int>(group.mode);
    // The header byte mode × 16 + step - 1 lies in 16..63, below the run codes; pairs at step 5
    // give 36.
    out.push_back(static_cast<uint8_t>(mode * 16 + group.step - 1));
    const int perByte = CodesPerByte(group.mode);
    const int bits = 8 / perByte;
    for (int i = 0; i < kBlockCoderGroup; i += perByte) {
        int byte = 0;
        for (int k = 0; k < perByte; ++k) byte = (byte << bits) | group.codes[static_cast<size_t>(i + k)];
        out.push_back(static_cast<uint8_t>(byte));
    }
}

// How many samples from `at` stay within 1 of the current value.
int RunLength(std::span<const uint8_t> samples, size_t at, int current) {
    int run = 0;
    while (at + run < samples.size() && run < kLongestRun && std::abs(samples[at + run] - current) <= 1) ++run;
    return run;
}

}  // namespace

std::vector<uint8_t> EncodeRawSnd(std::span<const uint8_t> samples) {
    // Two silence bytes lead the item when needed: 128, 128 is neither 'F' nor the zlib text, and
    // as a block count it reads 32896, above 1000.
    const size_t lead = OtherEncodingOf(samples) ? 2 : 0;
    // The item is padded with silence to kShortestRaw, since the player does not take a shorter
    // item as raw.
    std::vector<uint8_t> out(std::max(lead + samples.size(), kShortestRaw), 128);
    std::copy(samples.begin(), samples.end(), out.begin() + static_cast<std::ptrdiff_t>(lead));
    return out;
}

std::vector<uint8_t> EncodeZlibSnd(std::span<const uint8_t> samples) {
    uLongf packedSize = compressBound(static_cast<uLong>(samples.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, samples.data(), static_cast<uLong>(samples.size()), 9) != Z_OK) {
        throw std::runtime_error("zlib could not compress a sound");
    }
    // The header is the magic text with its NUL (27 bytes), then the u32 sample count at 27, the
    // u32 compressed size at 31 and the stream at 35.
    std::vector<uint8_t> out(kZlibMagic, kZlibMagic + kZlibMagicSize);
    le::AppendU32(out, static_cast<uint32_t>(samples.size()));
    le::AppendU32(out, static_cast<uint32_t>(packedSize));
    out.insert(out.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packedSize));
    return out;
}

std::vector<uint8_t> EncodeDeltaBlock(std::span<const uint8_t> samples) {
    if (samples.empty() || samples.size() > kBlockSize) throw std::invalid_argument("a coded block holds 1..10240 samples");
    std::vector<uint8_t> out(kBlockHeader, 0);
    le::PutU16(out, 0, static_cast<uint16_t>(samples.size()));
    out[4] = kBlockCoderGroup;
    out[8] = samples[0];
    int current = samples[0];
    size_t at = 1;
    // Runs stop at the end and groups need 16 samples left, so the player's count of remaining
    // samples reaches exactly 0.
    while (at < samples.size()) {
        const int run = RunLength(samples, at, current);
        if (run >= kShortestRun) {
            out.push_back(static_cast<uint8_t>(64 + run));
            at += static_cast<size_t>(run);
            continue;
        }
        // A group always stands for 16 samples; a shorter tail, or a group outside the tolerance,
        // falls back to a literal.
        if (samples.size() - at >= kBlockCoderGroup) {
            GroupTrial group = ChooseGroup(current, samples.subspan(at, kBlockCoderGroup));
            if (group.maxError <= kBlockCoderTolerance) {
                AppendGroup(out, group);
                current = group.last;
                at += kBlockCoderGroup;
                continue;
            }
        }
        // A literal: the value halved, decoded as an even value within 1.
        out.push_back(static_cast<uint8_t>(128 + samples[at] / 2));
        // Example: 201 is written as 228 and decoded as 456 & 255 = 200.
        current = samples[at] & ~1;
        ++at;
    }
    return out;
}

std::vector<uint8_t> EncodeBlockCodedSnd(std::span<const uint8_t> samples) {
    if (samples.empty()) throw std::invalid_argument("a block-coded sound needs at least one sample");
    // Example: 25000 samples give 3 blocks of 10240, 10240 and 4520 samples.
    const size_t count = (samples.size() + kBlockSize - 1) / kBlockSize;
    if (count > kMaxBlocks) throw std::invalid_argument("a sound too long for a block table");
    std::vector<std::vector<uint8_t>> blocks;
    for (size_t at = 0; at < samples.size(); at += kBlockSize) {
        blocks.push_back(EncodeDeltaBlock(samples.subspan(at, std::min(kBlockSize, samples.size() - at))));
    }
    std::vector<uint8_t> out;
    // The header holds the block count, the total samples (the i32 the player requires to be at
    // least 1), the block size and two unread zero bytes.
    le::AppendU16(out, static_cast<uint16_t>(count));
    le::AppendU32(out, static_cast<uint32_t>(samples.size()));
    le::AppendU16(out, static_cast<uint16_t>(kBlockSize));
    le::AppendU16(out, 0);
    // The blocks follow the 8-byte table entries, so with 3 blocks the first starts at 10 + 24 =
    // 34. A full block codes to at most 9 + 10239 = 10248 bytes, which fits a u16.
    size_t offset = 10 + 8 * count;
    for (size_t i = 0; i < count; ++i) {
        le::AppendU32(out, static_cast<uint32_t>(offset));
        le::AppendU16(out, static_cast<uint16_t>(blocks[i].size()));
        le::AppendU16(out, static_cast<uint16_t>(std::min(kBlockSize, samples.size() - i * kBlockSize)));
        offset += blocks[i].size();
    }
    for (const auto& block : blocks) out.insert(out.end(), block.begin(), block.end());
    return out;
}

}  // namespace titledata
