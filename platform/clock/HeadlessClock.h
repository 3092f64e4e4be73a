// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The headless clock: virtual and deterministic. Every read moves it on by a fixed
// step and every sleep by the time asked, so a loop that waits for the clock always
// ends, and the same scenario gives the same ticks on every run.

#include <atomic>
#include <cstdint>

#include "platform/clock/Clock.h"

namespace platform {

class HeadlessClock final : public IClock {
public:
    explicit HeadlessClock(uint32_t start = 0, uint32_t stepPerRead = 1) : now_(start), step_(stepPerRead) {}
    uint32_t Milliseconds() override { return now_.fetch_add(step_) ; }
    void Sleep(uint32_t ms) override { now_ += ms; }
    // Moves the clock without a read, for tests that set the scene.
    void Advance(uint32_t ms) { now_ += ms; }
    void Set(uint32_t ms) { now_ = ms; }
    uint32_t Peek() const { return now_; }

private:
    std::atomic<uint32_t> now_;
    uint32_t step_;
};

}  // namespace platform
