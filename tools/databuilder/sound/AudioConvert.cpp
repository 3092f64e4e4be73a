// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/sound/AudioConvert.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace databuilder {

std::vector<float> Resample(std::span<const float> samples, int fromRate, int toRate) {
    // Empty input or equal rates return an unchanged copy without calling the converter.
    if (samples.empty() || fromRate == toRate) return {samples.begin(), samples.end()};
    const double ratio = static_cast<double>(toRate) / fromRate;
    // The buffer gets 16 samples of headroom over the exact length and is trimmed afterwards. For
    // example, 1000 samples from 22050 to 11025 Hz give ratio 0.5 and a 516-sample buffer, of
    // which about 500 are generated.
    std::vector<float> out(static_cast<size_t>(std::ceil(samples.size() * ratio)) + 16);
    SRC_DATA data{};
    data.data_in = samples.data();
    data.input_frames = static_cast<long>(samples.size());
    data.data_out = out.data();
    data.output_frames = static_cast<long>(out.size());
    data.src_ratio = ratio;
    if (int error = src_simple(&data, SRC_SINC_MEDIUM_QUALITY, 1); error != 0) {
        throw std::runtime_error(std::string("resampling failed: ") + src_strerror(error));
    }
    out.resize(static_cast<size_t>(data.output_frames_gen));
    return out;
}

void NormalisePeak(std::vector<float>& samples, float peak) {
    float largest = 0;
    for (float s : samples) largest = std::max(largest, std::fabs(s));
    // An all-zero buffer has largest 0 and is left alone, so there is no division by zero. With
    // peak 0.9 and largest 0.5, the gain is 1.8.
    if (largest <= 0) return;
    const float gain = peak / largest;
    for (float& s : samples) s *= gain;
}

void FadeEdges(std::vector<float>& samples, int fadeSamples) {
    // The ramp length is capped at half the buffer, so the two fades never overlap. A negative
    // fadeSamples gives no fade. With n = 4, the gains are 0, 0.25, 0.5 and 0.75, so the very
    // first and last samples become 0.
    const size_t n = std::min(samples.size() / 2, static_cast<size_t>(std::max(fadeSamples, 0)));
    for (size_t i = 0; i < n; ++i) {
        const float gain = static_cast<float>(i) / static_cast<float>(n);
        samples[i] *= gain;
        samples[samples.size() - 1 - i] *= gain;
    }
}

void TrimTrailingSilence(std::vector<float>& samples, float threshold, int keep) {
    size_t end = samples.size();
    while (end > 0 && std::fabs(samples[end - 1]) < threshold) --end;
    // The result never grows past the input. With 10 samples whose last 3 are quiet and keep = 2,
    // end is 7 and 9 samples remain.
    samples.resize(std::min(samples.size(), end + static_cast<size_t>(std::max(keep, 0))));
}

std::vector<uint8_t> ToUnsigned8(std::span<const float> samples) {
    std::vector<uint8_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // 0 maps to 128, 1 to 255 and -1 to 1. Values beyond ±1 are clamped after rounding.
        const float v = std::round(128.0f + 127.0f * samples[i]);
        out[i] = static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
    }
    return out;
}

}  // namespace databuilder
