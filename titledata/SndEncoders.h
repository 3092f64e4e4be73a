// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The encoders of the three "SND" encodings the title's data uses (their layouts
// are in SoundCodecs.h): raw, zlib, and block-coded with its delta coder (runs,
// literal samples and groups of small steps). The block coder is lossy within a
// small error (see kBlockCoderTolerance); the other two are exact.

#include <cstdint>
#include <span>
#include <vector>

namespace titledata {

// Largest difference the block coder allows between a sample and its decoded
// value when it chooses a delta group; literal samples are off by at most 1.
inline constexpr int kBlockCoderTolerance = 3;
// Samples in one delta group: a multiple of 8 so that every group mode fits.
inline constexpr int kBlockCoderGroup = 16;

// Raw item. A sound whose first bytes would read as another encoding's header is
// led by two samples of silence, so that the player takes it as raw; one shorter
// than the 10 bytes the player reads first is followed by silence.
std::vector<uint8_t> EncodeRawSnd(std::span<const uint8_t> samples);

std::vector<uint8_t> EncodeZlibSnd(std::span<const uint8_t> samples);

// Block-coded item; at least one sample. Throws std::invalid_argument when the
// sound is too long for the block table (1000 blocks of 10240 samples).
std::vector<uint8_t> EncodeBlockCodedSnd(std::span<const uint8_t> samples);

// One coded block (header and code stream) for at most 10240 samples.
std::vector<uint8_t> EncodeDeltaBlock(std::span<const uint8_t> samples);

}  // namespace titledata
