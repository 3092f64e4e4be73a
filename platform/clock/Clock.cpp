// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/clock/Clock.h"

#include <chrono>
#include <thread>

namespace platform {

namespace {
// steady_clock does not jump when the wall clock is set, so elapsed times never go backwards.
int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

SystemClock::SystemClock() : startNs_(NowNs()) {}

// The 64-bit elapsed count is cut to 32 bits, so the value wraps after 2^32 ms.
uint32_t SystemClock::Milliseconds() { return static_cast<uint32_t>((NowNs() - startNs_) / 1'000'000); }

void SystemClock::Sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace platform
