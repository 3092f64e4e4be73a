// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The headless pump timer: it keeps the callbacks it was given and runs them only
// when a test calls Fire, on the test's thread. Its capabilities and refusals can be
// scripted to walk the mixer's fallback paths.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

#include "platform/audio/PumpTimer.h"

namespace platform {

class HeadlessPumpTimer final : public IPumpTimer {
public:
    struct Script {
        bool capsFail = false;
        bool periodFail = false;
        uint32_t minPeriod = 1;
        uint32_t refuseBelow = 0;  // periods shorter than this are refused
    };

    bool GetCaps(TimerCaps* caps) override;
    bool BeginPeriod(uint32_t resolution) override;
    void EndPeriod(uint32_t resolution) override;
    uint32_t Start(uint32_t periodMs, uint32_t resolution, std::function<void()> callback) override;
    void Stop(uint32_t id) override;

    void SetScript(const Script& script) { script_ = script; }
    // Runs every running timer's callback once.
    void Fire();
    // The periods of the running timers, in start order.
    std::map<uint32_t, uint32_t> Running() const;
    int PeriodsHeld() const { return periodsHeld_; }

private:
    struct Timer {
        uint32_t period;
        std::function<void()> callback;
    };
    Script script_;
    mutable std::mutex mutex_;
    std::map<uint32_t, Timer> timers_;
    uint32_t nextId_ = 1;
    int periodsHeld_ = 0;
};

}  // namespace platform
