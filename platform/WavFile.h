#pragma once
// RIFF WAVE files of 8-bit unsigned mono samples: what the headless wave device's
// recording and restool's sound export are written as.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

std::vector<uint8_t> MakeWav8Mono(std::span<const uint8_t> samples, uint32_t rate);
bool WriteWav8Mono(const std::string& path, std::span<const uint8_t> samples, uint32_t rate);

}  // namespace platform
