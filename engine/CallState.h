// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the activity call interface keeps between calls, held by the engine: the
// random generator, the frame delay that the "show" calls append, the trace
// the activity writes to and the progress record it tells of each puzzle.

#include <cstdint>
#include <optional>

class TraceFile;
namespace progress {
class IRecorder;
}

// The C library's generator: state x 214013 + 2531011, answering bits 16-30.
class CallRandom {
public:
    // Seeds with the low 16 bits of a millisecond clock value, sign-extended.
    void Seed(uint32_t milliseconds) {
        state_ = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(milliseconds & 0xFFFF)));
    }
    // Sets the whole state (a repeatable run's seed).
    void SetState(uint32_t state) { state_ = state; }
    // 0..n-1 (toward zero for a negative n); 0 for n = 0.
    int16_t Next(int16_t n) {
        if (n == 0) return 0;
        state_ = state_ * 214013u + 2531011u;
        const int32_t r = static_cast<int32_t>((state_ >> 16) & 0x7FFF);
        return static_cast<int16_t>(r % n);
    }

private:
    uint32_t state_ = 0;
};

struct CallState {
    // The frame delay again on every module entry.
    static constexpr int16_t kDefaultFrameDelay = 2;
    void ResetDefaults() { frameDelay = kDefaultFrameDelay; }

    CallRandom random;
    int16_t frameDelay = kDefaultFrameDelay;
    // The generator's state at start-up when the command line fixes it (--seed);
    // otherwise the clock seeds it.
    std::optional<uint32_t> seed;
    // Where the activity's trace goes (--trace); none writes nothing. Not owned.
    TraceFile* trace = nullptr;
    // Where the activity's puzzles and visits are recorded; none records nothing
    // and remembers nothing between entries. Not owned.
    progress::IRecorder* progress = nullptr;
};
