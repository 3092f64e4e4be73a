// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/sound/EffectSynth.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace databuilder {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// A small fixed-seed noise source, the same on every machine.
class Noise {
public:
    // A 32-bit xorshift with shifts 13, 17 and 5. Dividing by 2^31 and subtracting 1 maps the
    // state into [-1, 1). Every Noise object starts from the same seed, so each Pat or Swish call
    // hears the same noise sequence.
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    // The seed must be non-zero: xorshift from zero stays zero forever.
    uint32_t state_ = 0x9E3779B9u;
};

// One-pole low-pass: coefficient from a corner frequency.
class LowPass {
public:
    // a = 1 − exp(−2π·corner/rate). A corner of 600 Hz at 11025 Hz gives a ≈ 0.29. Each Step moves
    // the output that fraction of the way toward the input.
    LowPass(double corner, int rate) : a_(static_cast<float>(1 - std::exp(-kTwoPi * corner / rate))) {}
    float Step(float x) { return y_ += a_ * (x - y_); }

private:
    float a_;
    float y_ = 0;
};

// The length is truncated: 0.09 s at 11025 Hz is 992.25 samples, giving 992.
std::vector<float> Blank(double seconds, int rate) { return std::vector<float>(static_cast<size_t>(seconds * rate)); }

// Rises over `attack` seconds, then falls away exponentially with time constant `decay`.
float Envelope(double t, double attack, double decay) {
    // Rises linearly from 0 to 1 over the attack. One decay constant after the attack, the level
    // is 1/e ≈ 0.37.
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / decay));
}

// A soft thud: low sine thump with a breath of muffled noise.
std::vector<float> Pat(int rate, double seconds, double thumpHz, double noiseCorner, float noiseLevel) {
    auto out = Blank(seconds, rate);
    Noise noise;
    LowPass muffle(noiseCorner, rate);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The phase is accumulated, so the pitch can glide without jumps. The thump falls to 60%
        // of thumpHz by the end, for example from 110 Hz to 66 Hz.
        phase += kTwoPi * thumpHz * (1 - 0.4 * t / seconds) / rate;
        const float thump = static_cast<float>(std::sin(phase)) * Envelope(t, 0.004, 0.035);
        const float brush = muffle.Step(noise.Next()) * noiseLevel * Envelope(t, 0.002, 0.02);
        out[i] = thump + brush;
    }
    return out;
}

// A friendly boing: a springy tone whose pitch wobbles and settles.
std::vector<float> Boing(int rate) {
    auto out = Blank(0.6, rate);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Pitch swings ±35% at 11 Hz, and the swing dies away with a 0.12 s time constant.
        const double wobble = 1 + 0.35 * std::exp(-t / 0.12) * std::sin(kTwoPi * 11 * t);
        // The base pitch starts at 270 Hz and settles toward 150 Hz with a 0.05 s time constant.
        const double hz = (150 + 120 * std::exp(-t / 0.05)) * wobble;
        phase += kTwoPi * hz / rate;
        const double tone = std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase);
        out[i] = static_cast<float>(tone) * Envelope(t, 0.005, 0.18);
    }
    return out;
}

// Air moving past: band-limited noise swelling and fading, its colour sweeping up.
std::vector<float> Swish(int rate, double seconds) {
    auto out = Blank(seconds, rate);
    Noise noise;
    LowPass low(600, rate), high(2500, rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double x = t / seconds;
        const float n = noise.Next();
        // Subtracting part of the 600 Hz-cornered output removes some low end from the 2500
        // Hz-cornered output. The sin² window then swells from 0 to full at the midpoint and back
        // to 0.
        const float band = high.Step(n) - 0.6f * low.Step(n);
        out[i] = band * static_cast<float>(std::sin(std::numbers::pi * x) * std::sin(std::numbers::pi * x));
    }
    return out;
}

// A bubble pop: a short sine that jumps up in pitch.
std::vector<float> Pop(int rate) {
    auto out = Blank(0.09, rate);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The pitch climbs linearly from 500 Hz to 1400 Hz over the 0.09 s.
        phase += kTwoPi * (500 + 900 * t / 0.09) / rate;
        out[i] = static_cast<float>(std::sin(phase)) * Envelope(t, 0.003, 0.025);
    }
    return out;
}

// A slide whistle: a soft breathy tone gliding down and back up ("whee-oop").
std::vector<float> SlideWhistle(int rate) {
    auto out = Blank(0.7, rate);
    Noise noise;
    LowPass breath(3000, rate);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The glide falls from 1100 Hz to 500 Hz over the first 0.4 s, then rises to 1200 Hz over
        // the last 0.3 s. Both pieces meet at 500 Hz, so there is no step. A 1% vibrato at 6 Hz is
        // applied on top.
        const double glide = t < 0.4 ? 1100 - 600 * t / 0.4 : 500 + 700 * (t - 0.4) / 0.3;
        phase += kTwoPi * glide * (1 + 0.01 * std::sin(kTwoPi * 6 * t)) / rate;
        // A half sine over the whole 0.7 s, so the level is 0 at both ends.
        const double level = std::sin(std::numbers::pi * t / 0.7);
        out[i] = static_cast<float>(level * (std::sin(phase) + 0.08 * breath.Step(noise.Next())));
    }
    return out;
}

// One entry for each of the seven Effect values. Names are matched exactly and case-sensitively by
// EffectByName.
constexpr std::array<std::pair<const char*, Effect>, 7> kNames = {{
    {"step-pat", Effect::StepPat},
    {"boing", Effect::Boing},
    {"quarter-swish", Effect::QuarterSwish},
    {"half-swish", Effect::HalfSwish},
    {"button-pop", Effect::ButtonPop},
    {"footprint-tap", Effect::FootprintTap},
    {"slide-whistle", Effect::SlideWhistle},
}};

}  // namespace

std::vector<float> SynthesiseEffect(Effect effect, int rate) {
    switch (effect) {
        case Effect::StepPat: return Pat(rate, 0.16, 110, 900, 0.5f);
        case Effect::FootprintTap: return Pat(rate, 0.12, 220, 1800, 0.35f);
        case Effect::Boing: return Boing(rate);
        case Effect::QuarterSwish: return Swish(rate, 0.28);
        case Effect::HalfSwish: return Swish(rate, 0.4);
        case Effect::ButtonPop: return Pop(rate);
        case Effect::SlideWhistle: return SlideWhistle(rate);
    }
    // Reached only for a value outside the enum, since every enumerator has a case above.
    return {};
}

// On an unknown name, out is left untouched and false is returned.
bool EffectByName(const std::string& name, Effect& out) {
    for (auto [n, e] : kNames) {
        if (name == n) {
            out = e;
            return true;
        }
    }
    return false;
}

}  // namespace databuilder
