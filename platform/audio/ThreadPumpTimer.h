// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop pump timer: one thread per started timer, waking at a steady period.

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/audio/PumpTimer.h"

namespace platform {

// Every Start makes a Timer with its own thread; nothing is shared between timers but the id map.
class ThreadPumpTimer final : public IPumpTimer {
public:
    ThreadPumpTimer() = default;
    ~ThreadPumpTimer() override;
    ThreadPumpTimer(const ThreadPumpTimer&) = delete;
    ThreadPumpTimer& operator=(const ThreadPumpTimer&) = delete;

    bool GetCaps(TimerCaps* caps) override;
    // Each timer thread waits on the steady clock alone, so there is no resolution to set or
    // restore.
    bool BeginPeriod(uint32_t /*resolution*/) override { return true; }
    void EndPeriod(uint32_t /*resolution*/) override {}
    uint32_t Start(uint32_t periodMs, uint32_t resolution, std::function<void()> callback) override;
    void Stop(uint32_t id) override;

private:
    // State shared by Start/Stop and the Run thread: mutex guards stop, and wake cuts Run's timed
    // wait short.
    struct Timer {
        std::mutex mutex;
        std::condition_variable wake;
        bool stop = false;
        std::thread thread;
    };
    static void Run(Timer& timer, uint32_t periodMs, const std::function<void()>& callback);

    std::mutex mutex_;
    // unique_ptr keeps each Timer at a fixed address while the map changes, since Run holds it by
    // reference.
    std::map<uint32_t, std::unique_ptr<Timer>> timers_;
    // Starts at 1; Start skips 0 when the counter wraps.
    uint32_t nextId_ = 1;
};

}  // namespace platform
