// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/ThreadPumpTimer.h"

#include <chrono>

namespace platform {

// The map is swapped out under mutex_ and each thread is stopped and joined after the lock is
// released, so mutex_ is never held while waiting for a timer thread to end.
ThreadPumpTimer::~ThreadPumpTimer() {
    std::map<uint32_t, std::unique_ptr<Timer>> left;
    {
        std::lock_guard lock(mutex_);
        left.swap(timers_);
    }
    for (auto& [id, timer] : left) {
        {
            std::lock_guard lock(timer->mutex);
            // stop is set under the timer's own mutex, so Run cannot check the predicate, miss the
            // change and then sleep through the notify.
            timer->stop = true;
        }
        timer->wake.notify_all();
        timer->thread.join();
    }
}

bool ThreadPumpTimer::GetCaps(TimerCaps* caps) {
    // Fills caps with 1 and 1,000,000; a null caps still answers true.
    if (caps) *caps = TimerCaps{1, 1'000'000};
    return true;
}

void ThreadPumpTimer::Run(Timer& timer, uint32_t periodMs, const std::function<void()>& callback) {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::milliseconds(periodMs);
    auto next = Clock::now() + period;
    std::unique_lock lock(timer.mutex);
    for (;;) {
        // wait_until with a predicate returns true only when stop was seen set; a timeout with
        // stop still false falls through to the callback.
        if (timer.wake.wait_until(lock, next, [&] { return timer.stop; })) return;
        // The lock is dropped around the callback so that Stop can set stop meanwhile; because
        // next advances from the last deadline and not from now, the callback's own run time does
        // not push later firings back.
        lock.unlock();
        callback();
        lock.lock();
        next += period;
        // After a stall, carry on from now rather than firing a burst to catch up.
        auto now = Clock::now();
        // Example: period 10 ms, next becomes 20 but now is 35, so next is reset to 45 instead of
        // firing at once for 20 and 30.
        if (next < now) next = now + period;
    }
}

uint32_t ThreadPumpTimer::Start(uint32_t periodMs, uint32_t /*resolution*/, std::function<void()> callback) {
    // 0 is the failure answer; the id counter skips 0, so no timer ever gets it.
    if (periodMs == 0 || !callback) return 0;
    auto timer = std::make_unique<Timer>();
    Timer& t = *timer;
    std::lock_guard lock(mutex_);
    uint32_t id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    // Run keeps a reference to the Timer inside the unique_ptr, whose address does not change when
    // the pointer is moved into the map below.
    t.thread = std::thread(&ThreadPumpTimer::Run, std::ref(t), periodMs, std::move(callback));
    timers_.emplace(id, std::move(timer));
    return id;
}

void ThreadPumpTimer::Stop(uint32_t id) {
    std::unique_ptr<Timer> timer;
    {
        std::lock_guard lock(mutex_);
        auto it = timers_.find(id);
        if (it == timers_.end()) return;
        // The Timer leaves the map before the join, so mutex_ is free while waiting; the
        // unique_ptr frees it only after its thread has ended.
        timer = std::move(it->second);
        timers_.erase(it);
    }
    {
        std::lock_guard lock(timer->mutex);
        timer->stop = true;
    }
    timer->wake.notify_all();
    timer->thread.join();
}

}  // namespace platform
