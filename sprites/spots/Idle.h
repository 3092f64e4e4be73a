// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Idle tasks: routines of the activity that run once a delay has passed while the
// title waits for the child (a reminder after some quiet seconds). A task fires
// once and is discarded, unless its routine restarts it before the list looks again.
// Time is plain milliseconds of the platform clock, not engine ticks.
//
// User-interface thread only. Run is called from the frame step; a routine may add,
// restart and remove tasks, and may itself pump frames (Run is not re-entered).

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class IClock;
}

class CIdle {
public:
    using Routine = void (*)();


    Routine routine = nullptr;  // also the task's key
    uint32_t dueTime = 0;
    int16_t period = 0;  // milliseconds, applied on creation and on every restart

private:
    friend class CIdleList;
    bool removed_ = false;
};

class CIdleList {
public:
    static constexpr int kMillisecondsPerUnit = 16;

    // clock: the platform's; without one time stands still at 0.
    explicit CIdleList(platform::IClock* clock = nullptr) : clock_(clock) {}

    // A new task at the head, due one period (units x 16 ms, kept in 16 bits) from now.
    void Add(CIdle::Routine routine, int units);
    // The first task with the routine, head to tail: the one added last.
    CIdle* Find(CIdle::Routine routine) const;
    void Restart(CIdle::Routine routine);
    void Remove(CIdle::Routine routine);
    void DeleteAll();
    // Calls every routine that is due, then discards the due tasks (a routine that
    // restarted its own task keeps it). Does nothing when already running.
    void Run();

    size_t Size() const { return tasks_.size(); }
    // True while a Run is in progress anywhere in the program.
    static bool Running() { return running_; }

private:
    uint32_t Now() const;
    // Takes a task out of the list; while Run walks, it is destroyed only at the end.
    void Discard(std::vector<std::unique_ptr<CIdle>>::iterator it);

    platform::IClock* clock_;
    std::vector<std::unique_ptr<CIdle>> tasks_;  // head first
    std::vector<std::unique_ptr<CIdle>> discarded_;
    static bool running_;
};
