// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/HeadlessPumpTimer.h"

#include <vector>

namespace platform {

bool HeadlessPumpTimer::GetCaps(TimerCaps* caps) {
    if (script_.capsFail) return false;
    // Only the minimum is scripted; the maximum is a fixed 1'000'000 ms.
    if (caps) *caps = TimerCaps{script_.minPeriod, 1'000'000};
    return true;
}

bool HeadlessPumpTimer::BeginPeriod(uint32_t /*resolution*/) {
    if (script_.periodFail) return false;
    ++periodsHeld_;
    return true;
}

void HeadlessPumpTimer::EndPeriod(uint32_t /*resolution*/) {
    if (periodsHeld_ > 0) --periodsHeld_;
}

uint32_t HeadlessPumpTimer::Start(uint32_t periodMs, uint32_t /*resolution*/, std::function<void()> callback) {
    // With refuseBelow 16, a 10 ms request answers 0; ids start at 1, so 0 never names a running
    // timer.
    if (periodMs == 0 || !callback || periodMs < script_.refuseBelow) return 0;
    std::lock_guard lock(mutex_);
    uint32_t id = nextId_++;
    timers_.emplace(id, Timer{periodMs, std::move(callback)});
    return id;
}

void HeadlessPumpTimer::Stop(uint32_t id) {
    std::lock_guard lock(mutex_);
    timers_.erase(id);
}

void HeadlessPumpTimer::Fire() {
    // The callbacks are copied under the lock and run after it is released, so a callback can call
    // Start or Stop without deadlocking on mutex_.
    std::vector<std::function<void()>> callbacks;
    {
        std::lock_guard lock(mutex_);
        for (auto& [id, timer] : timers_) callbacks.push_back(timer.callback);
    }
    // Each timer runs once per Fire, whatever its period.
    for (auto& callback : callbacks) callback();
}

std::map<uint32_t, uint32_t> HeadlessPumpTimer::Running() const {
    std::lock_guard lock(mutex_);
    std::map<uint32_t, uint32_t> running;
    // Ids only grow, so key order is start order.
    for (const auto& [id, timer] : timers_) running.emplace(id, timer.period);
    return running;
}

}  // namespace platform
