// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/events/HeadlessEvents.h"

#include <algorithm>

#include "platform/events/Keys.h"

namespace platform {

// The first tick falls one period after the call; starting again restarts the period. For example,
// a start at 1000 ms with period 50 makes the tick due at 1050.
void HeadlessEventQueue::StartTimer(uint32_t periodMs) {
    timerPeriod_ = periodMs;
    timerDue_ = clock_.Milliseconds() + periodMs;
}

void HeadlessEventQueue::TimerDue() {
    if (timerPeriod_ == 0) return;
    uint32_t now = clock_.Milliseconds();
    // The difference, taken as signed, stays right across the 32-bit clock wrapping. With now at 5
    // and due at 0xFFFFFFF0 it comes to 21, so the tick counts as due.
    if (static_cast<int32_t>(now - timerDue_) < 0) return;
    // Ticks missed while nobody looked fold into one, as window timers do.
    timerDue_ = now + timerPeriod_;
    // A tick that finds another Timer event still queued is dropped, but the next due time is
    // still set. This keeps at most one Timer event pending.
    bool pending = std::any_of(events_.begin(), events_.end(),
                               [](const Event& e) { return e.type == EventType::Timer; });
    if (!pending) events_.push_back(Event{EventType::Timer});
}

void HeadlessEventQueue::PostAt(uint32_t due, const Event& event) {
    // This finds the first entry due strictly later, so events with equal times keep their posting
    // order and timed_ stays sorted. Arrivals then moves the event in at once if its time has
    // already passed.
    const auto later = std::find_if(timed_.begin(), timed_.end(), [due](const TimedEvent& t) {
        return static_cast<int32_t>(t.due - due) > 0;
    });
    timed_.insert(later, TimedEvent{due, event});
    Arrivals();
}

void HeadlessEventQueue::Arrivals() {
    if (timed_.empty()) return;
    const uint32_t now = clock_.Peek();
    size_t arrived = 0;
    // Because timed_ is sorted, the arrived events form a prefix. They are appended in time order
    // and erased in one step.
    while (arrived < timed_.size() && static_cast<int32_t>(now - timed_[arrived].due) >= 0) {
        events_.push_back(timed_[arrived].event);
        ++arrived;
    }
    timed_.erase(timed_.begin(), timed_.begin() + static_cast<std::ptrdiff_t>(arrived));
}

std::optional<Event> HeadlessEventQueue::Take(std::deque<Event>::iterator at) {
    Event e = *at;
    events_.erase(at);
    // Only key events and left presses change the held state. A KeyUp clears both modifiers and
    // key, and a MouseDown holds its modifiers but clears heldKey_. MouseUp and right-button
    // events leave the state alone.
    if (e.type == EventType::KeyDown || e.type == EventType::KeyUp || e.type == EventType::MouseDown ||
        e.type == EventType::MouseDoubleClick) {
        // A scripted key press holds its modifiers from its key-down to its key-up.
        held_ = e.type == EventType::KeyUp ? 0 : e.modifiers;
        heldKey_ = e.type == EventType::KeyDown ? e.key : 0;
    }
    return e;
}

std::optional<Event> HeadlessEventQueue::Wait(uint32_t timeoutMs) {
    Arrivals();
    TimerDue();
    if (events_.empty()) {
        uint32_t now = clock_.Milliseconds();
        uint32_t pause = timeoutMs;
        // The sleep is capped by the timer's due time and by the next arrival. For example, a
        // timeout of 1000 with the tick due in 30 and an arrival in 80 sleeps 30, then queues and
        // returns the Timer event.
        if (timerPeriod_ != 0 && static_cast<int32_t>(timerDue_ - now) >= 0) {
            pause = std::min(pause, timerDue_ - now);
        }
        if (!timed_.empty()) {
            const int32_t untilArrival = static_cast<int32_t>(timed_.front().due - now);
            // An arrival whose time has already passed gives a negative gap. It is clamped to
            // zero, so the unsigned pause never becomes huge.
            pause = std::min(pause, static_cast<uint32_t>(std::max(0, untilArrival)));
        }
        clock_.Sleep(pause);
        Arrivals();
        TimerDue();
    }
    if (events_.empty()) return std::nullopt;
    return Take(events_.begin());
}

std::optional<Event> HeadlessEventQueue::WaitModal(uint32_t timeoutMs) {
    // The feeder runs only when nothing but timer ticks is queued, so a pending tick does not stop
    // the script from supplying the dialog's input.
    if (modalFeeder_ && !InputPending()) modalFeeder_();
    return Wait(timeoutMs);
}

std::optional<Event> HeadlessEventQueue::Peek(uint32_t kinds) {
    Arrivals();
    TimerDue();
    for (const Event& e : events_) {
        if (KindOf(e.type) & kinds) return e;
    }
    return std::nullopt;
}

std::optional<Event> HeadlessEventQueue::Remove(uint32_t kinds) {
    Arrivals();
    TimerDue();
    for (auto it = events_.begin(); it != events_.end(); ++it) {
        if (KindOf(it->type) & kinds) return Take(it);
    }
    return std::nullopt;
}

void HeadlessEventQueue::Discard(uint32_t kinds) {
    // Unlike Peek and Remove, this does not call TimerDue. A tick that has come due is queued at
    // the next look, after the discard.
    Arrivals();
    std::erase_if(events_, [kinds](const Event& e) { return (KindOf(e.type) & kinds) != 0; });
}

bool HeadlessEventQueue::IsKeyHeld(uint32_t key) {
    switch (key) {
        case vk::Control: return (held_ & kModCtrl) != 0;
        case vk::Menu: return (held_ & kModAlt) != 0;
        case vk::Shift: return (held_ & kModShift) != 0;
        // Any other key is held only while it is the key of the last KeyDown taken. Key 0 never
        // counts as held.
        default: return key != 0 && key == heldKey_;
    }
}

void HeadlessEventQueue::Click(Point p) {
    // Both events carry the modifiers held at the time of the call. Taking the MouseDown then
    // holds those same modifiers again.
    Post(Event{EventType::MouseDown, p, 0, false, held_});
    Post(Event{EventType::MouseUp, p, 0, false, held_});
}

void HeadlessEventQueue::Press(uint32_t key, uint8_t modifiers) {
    // Taking the KeyDown holds these modifiers, and taking the KeyUp releases them.
    Post(Event{EventType::KeyDown, {}, key, false, modifiers});
    // The modifiers come up after the key.
    Post(Event{EventType::KeyUp, {}, key, false, modifiers});
}

bool HeadlessEventQueue::InputPending() const {
    // WaitModal uses this to decide whether to call the feeder.
    return std::any_of(events_.begin(), events_.end(), [](const Event& e) { return e.type != EventType::Timer; });
}

}  // namespace platform
