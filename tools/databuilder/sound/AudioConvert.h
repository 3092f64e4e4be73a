// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// From the synthesisers' floating-point output to the title's samples: resampling
// to the mixer's rate, level and 8-bit unsigned conversion.

#include <cstdint>
#include <span>
#include <vector>

namespace databuilder {

inline constexpr int kMixerRate = 11025;

// Band-limited conversion (libsamplerate's medium sinc converter: its pass band
// of 90% is far above what 8-bit samples at 11025 Hz keep). Throws
// std::runtime_error when the converter fails.
std::vector<float> Resample(std::span<const float> samples, int fromRate, int toRate);

// Scales so that the largest magnitude is `peak` (silence stays silence).
void NormalisePeak(std::vector<float>& samples, float peak);

// Short linear fades at both ends, so that a sound starts and stops without a click.
void FadeEdges(std::vector<float>& samples, int fadeSamples);

// Drops trailing samples quieter than `threshold`, keeping `keep` of them.
void TrimTrailingSilence(std::vector<float>& samples, float threshold, int keep);

// -1..1 to 8-bit unsigned (silence 128), rounded and clamped.
std::vector<uint8_t> ToUnsigned8(std::span<const float> samples);

}  // namespace databuilder
