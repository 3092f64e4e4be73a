// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/WavFile.h"

#include "base/ByteOrder.h"

namespace base {

namespace {
void AppendText(std::vector<uint8_t>& out, const char* four) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(four[i]));
}
}  // namespace

std::vector<uint8_t> MakeWav8Mono(std::span<const uint8_t> samples, uint32_t rate) {
    const auto dataSize = static_cast<uint32_t>(samples.size());
    std::vector<uint8_t> out;
    out.reserve(44 + samples.size() + 1);
    AppendText(out, "RIFF");
    le::AppendU32(out, 36 + dataSize + (dataSize & 1));
    AppendText(out, "WAVE");
    AppendText(out, "fmt ");
    le::AppendU32(out, 16);
    le::AppendU16(out, 1);     // PCM
    le::AppendU16(out, 1);     // mono
    le::AppendU32(out, rate);  // samples per second
    le::AppendU32(out, rate);  // bytes per second
    le::AppendU16(out, 1);     // block alignment
    le::AppendU16(out, 8);     // bits per sample
    AppendText(out, "data");
    le::AppendU32(out, dataSize);
    out.insert(out.end(), samples.begin(), samples.end());
    if (dataSize & 1) out.push_back(0);  // chunks are padded to an even length
    return out;
}

}  // namespace base
