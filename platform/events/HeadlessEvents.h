// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The headless twins of the event queue and the pointer: events come from tests and
// scripts; the timer runs on the virtual clock, so waiting moves the clock on to the
// next timer event and a scripted run needs no real time.

#include <deque>
#include <functional>
#include <vector>

#include "platform/clock/HeadlessClock.h"
#include "platform/events/Events.h"

namespace platform {

class HeadlessEventQueue final : public IEventQueue {
public:
    // The virtual clock: the queue looks at it for timed arrivals without moving it.
    explicit HeadlessEventQueue(HeadlessClock& clock) : clock_(clock) {}

    std::optional<Event> Wait(uint32_t timeoutMs) override;
    // Asks the modal feeder for input first when none is pending.
    std::optional<Event> WaitModal(uint32_t timeoutMs) override;
    std::optional<Event> Peek(uint32_t kinds) override;
    std::optional<Event> Remove(uint32_t kinds) override;
    void Discard(uint32_t kinds) override;
    void Post(const Event& event) override { events_.push_back(event); }
    // An event that arrives when the clock reaches `due` (at once when it has), as a
    // user's action comes at its moment whatever the program is doing: every look
    // at the queue (Wait, Peek, Remove, Discard) first takes in what has arrived, and
    // Wait sleeps no further than the next arrival.
    void PostAt(uint32_t due, const Event& event);
    // Events posted with PostAt whose time has not come yet.
    size_t NotArrived() const { return timed_.size(); }
    bool IsKeyHeld(uint32_t key) override;
    void StartTimer(uint32_t periodMs) override;
    void StopTimer() override { timerPeriod_ = 0; }

    // Scripting: a left click (down and up), a key press (down and up) with modifiers
    // held throughout.
    void Click(Point p);
    void Press(uint32_t key, uint8_t modifiers = 0);
    // What a modal loop's wait asks for more input when none is pending (the script
    // runner); none: the loop waits like any other.
    void SetModalFeeder(std::function<void()> feeder) { modalFeeder_ = std::move(feeder); }
    // Sets the modifiers held outside any event.
    void HoldModifiers(uint8_t modifiers) { held_ = modifiers; }
    bool TimerRunning() const { return timerPeriod_ != 0; }
    size_t Pending() const { return events_.size(); }
    // Pending events other than timer ticks.
    bool InputPending() const;

private:
    struct TimedEvent {
        uint32_t due;
        Event event;
    };
    void TimerDue();
    void Arrivals();
    std::optional<Event> Take(std::deque<Event>::iterator at);

    HeadlessClock& clock_;
    std::deque<Event> events_;
    std::vector<TimedEvent> timed_;  // in the order of their times
    uint32_t timerPeriod_ = 0;
    uint32_t timerDue_ = 0;
    uint8_t held_ = 0;
    uint32_t heldKey_ = 0;
    std::function<void()> modalFeeder_;
};

class HeadlessCursor final : public ICursor {
public:
    void Set(CursorShape shape) override { shape_ = shape; }
    void Show(bool visible) override { visible_ = visible; }
    CursorShape Shape() const { return shape_; }
    bool Visible() const { return visible_; }

private:
    CursorShape shape_ = CursorShape::Arrow;
    bool visible_ = true;
};

}  // namespace platform
