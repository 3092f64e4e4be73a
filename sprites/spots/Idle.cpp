// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/spots/Idle.h"

#include <algorithm>

#include "platform/clock/Clock.h"

// The flag is static and so shared by every list: while one list runs, Run on any list returns at
// once.
bool CIdleList::running_ = false;

uint32_t CIdleList::Now() const {
    return clock_ ? clock_->Milliseconds() : 0;
}

void CIdleList::Add(CIdle::Routine routine, int units) {
    auto task = std::make_unique<CIdle>();
    task->routine = routine;
    // The period is kept in milliseconds, units times kMillisecondsPerUnit.
    task->period = static_cast<int16_t>(units * kMillisecondsPerUnit);
    task->dueTime = Now() + static_cast<uint32_t>(static_cast<int32_t>(task->period));
    // New tasks go to the front, so Run visits the newest first.
    tasks_.insert(tasks_.begin(), std::move(task));
}

CIdle* CIdleList::Find(CIdle::Routine routine) const {
    for (const auto& task : tasks_) {
        if (task->routine == routine) return task.get();
    }
    return nullptr;
}

void CIdleList::Restart(CIdle::Routine routine) {
    if (CIdle* task = Find(routine)) task->dueTime = Now() + static_cast<uint32_t>(static_cast<int32_t>(task->period));
}

// During Run the task is flagged and parked in discarded_ rather than destroyed, so that Run's
// snapshot pointer stays valid and the task is skipped.
void CIdleList::Discard(std::vector<std::unique_ptr<CIdle>>::iterator it) {
    std::unique_ptr<CIdle> task = std::move(*it);
    tasks_.erase(it);
    if (running_) {
        task->removed_ = true;
        discarded_.push_back(std::move(task));
    }
}

void CIdleList::Remove(CIdle::Routine routine) {
    auto it = std::find_if(tasks_.begin(), tasks_.end(), [&](const auto& t) { return t->routine == routine; });
    if (it != tasks_.end()) Discard(it);
}

void CIdleList::DeleteAll() {
    while (!tasks_.empty()) Discard(tasks_.begin());
}

void CIdleList::Run() {
    if (running_) return;
    running_ = true;
    // The destructor frees the parked tasks and clears the flag on every way out of Run.
    struct Finish {
        CIdleList& list;
        ~Finish() {
            list.discarded_.clear();
            running_ = false;
        }
    } finish{*this};
    // The clock is read once, so every task is compared with the same moment.
    uint32_t now = Now();
    // The tasks as they stand; one removed by an earlier routine is skipped, one
    // added meanwhile waits for the next Run.
    std::vector<CIdle*> walk;
    for (const auto& task : tasks_) walk.push_back(task.get());
    for (CIdle* task : walk) {
        if (!task->removed_ && task->dueTime <= now) task->routine();
    }
    // Every task whose due time has passed is removed, so a task runs once unless something moved
    // its due time beyond now, as Restart does with a positive period.
    for (;;) {
        auto due = std::find_if(tasks_.begin(), tasks_.end(), [&](const auto& t) { return t->dueTime <= now; });
        if (due == tasks_.end()) break;
        Discard(due);
    }
}
