// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The millisecond counter of the platform, and sleeping.
//
// Called from the user-interface thread (engine ticks, waits, idle tasks) and from
// the mixer's pump thread (read only). The desktop clock counts real time from the
// program's start; the headless clock (HeadlessClock.h) is virtual.

#include <cstdint>

namespace platform {

// The engine's time base of animation, speech, fades and waits: 1/60 s ticks of a
// millisecond count, in unsigned 32-bit arithmetic.
inline uint32_t EngineTicksOf(uint32_t milliseconds) { return milliseconds * 60u / 1000u; }

class IClock {
public:
    virtual ~IClock() = default;
    // Milliseconds since an arbitrary start; wraps around after 2^32 ms.
    virtual uint32_t Milliseconds() = 0;
    virtual void Sleep(uint32_t ms) = 0;
};

class SystemClock final : public IClock {
public:
    SystemClock();
    uint32_t Milliseconds() override;
    void Sleep(uint32_t ms) override;

private:
    int64_t startNs_;
};

}  // namespace platform
