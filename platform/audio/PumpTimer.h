// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Periodic timers that run the sound mixer's pump: the fine 16 ms timer, and the
// coarse 55 ms timer the mixer falls back to.
//
// Who calls it: the sound mixer, from the user-interface thread. Order: GetCaps,
// BeginPeriod (resolution), Start -> ... -> Stop, EndPeriod. The callback runs on the
// timer's own thread (desktop) and never overlaps itself. Stop waits for a running
// callback to return, so it must not be called while holding a lock the callback
// takes, nor from the callback.

#include <cstdint>
#include <functional>

namespace platform {

struct TimerCaps {
    uint32_t minPeriod = 0;  // milliseconds
    uint32_t maxPeriod = 0;
};

class IPumpTimer {
public:
    virtual ~IPumpTimer() = default;
    virtual bool GetCaps(TimerCaps* caps) = 0;
    virtual bool BeginPeriod(uint32_t resolution) = 0;
    virtual void EndPeriod(uint32_t resolution) = 0;
    // Calls callback every period milliseconds until Stop; answers the timer's id,
    // 0 when it cannot be started.
    virtual uint32_t Start(uint32_t periodMs, uint32_t resolution, std::function<void()> callback) = 0;
    virtual void Stop(uint32_t id) = 0;
};

}  // namespace platform
