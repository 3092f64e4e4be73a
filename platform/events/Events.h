// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's message queue: pointer, keyboard, window and timer events, peeked
// and removed by kind, plus the key-held state and the view's periodic timer.
//
// Called on the user-interface thread only (the desktop timer posts from SDL's timer
// thread through SDL's own queue). Order: the shell makes the queue with the
// platform, starts the view timer when the view exists, takes events with Wait and
// dispatches them; engine loops that pump a chosen few messages use Peek and Remove;
// busy sections use Discard. The desktop queue is SDL's; the headless one is fed by
// tests and the script runner and runs on the virtual clock.

#include <cstdint>
#include <optional>

#include "base/Types.h"

namespace platform {

enum class EventType : uint8_t {
    MouseDown,         // left button
    MouseUp,
    MouseDoubleClick,  // the second press of a double click, instead of MouseDown
    RightDown,
    RightUp,
    MouseMove,
    KeyDown,           // key = classic virtual-key code
    KeyUp,
    Close,             // close request for the main window
    FocusGained,
    FocusLost,
    Activate,          // application activation change; active says which way
    Timer,             // the view's periodic timer
    Paint,             // the view needs painting (shown or uncovered)
    Command,           // a menu or accelerator command; key = command number
};

inline constexpr uint32_t KindOf(EventType t) { return 1u << static_cast<uint32_t>(t); }
inline constexpr uint32_t kMouseEvents = KindOf(EventType::MouseDown) | KindOf(EventType::MouseUp) |
                                         KindOf(EventType::MouseDoubleClick) | KindOf(EventType::RightDown) |
                                         KindOf(EventType::RightUp) | KindOf(EventType::MouseMove);
inline constexpr uint32_t kKeyEvents = KindOf(EventType::KeyDown) | KindOf(EventType::KeyUp);
inline constexpr uint32_t kInputEvents = kMouseEvents | kKeyEvents;
inline constexpr uint32_t kAllEvents = 0xFFFFFFFFu;

// Modifier keys held when an event was made (scripted and synthetic events).
enum Modifiers : uint8_t { kModCtrl = 1, kModAlt = 2, kModShift = 4 };

struct Event {
    EventType type = EventType::Paint;
    Point point{};          // view coordinates, pointer events only
    uint32_t key = 0;       // virtual-key code, or command number
    bool active = false;    // Activate only
    uint8_t modifiers = 0;  // modifier keys held with the event (headless)
};

class IEventQueue {
public:
    virtual ~IEventQueue() = default;

    // Takes the next event, waiting at most timeoutMs for one; nothing when none came.
    virtual std::optional<Event> Wait(uint32_t timeoutMs) = 0;
    // The same, for a modal loop (a dialog) that runs inside an event's handler and
    // waits for the user. The headless queue asks its script for the next input here,
    // since the script runner itself waits for that handler to return.
    virtual std::optional<Event> WaitModal(uint32_t timeoutMs) { return Wait(timeoutMs); }
    // The first pending event of the given kinds, left in the queue.
    virtual std::optional<Event> Peek(uint32_t kinds) = 0;
    // The first pending event of the given kinds, taken out of the queue.
    virtual std::optional<Event> Remove(uint32_t kinds) = 0;
    // Throws away every pending event of the given kinds.
    virtual void Discard(uint32_t kinds) = 0;
    // Puts an event at the end of the queue (close requests, commands).
    virtual void Post(const Event& event) = 0;
    // Whether a key (virtual-key code; Shift, Control and Menu for the modifiers) is
    // down at this moment.
    virtual bool IsKeyHeld(uint32_t key) = 0;

    // The view's periodic timer: a Timer event every periodMs while running. At most
    // one Timer event is pending at a time, as window timers behave.
    virtual void StartTimer(uint32_t periodMs) = 0;
    virtual void StopTimer() = 0;
};

enum class CursorShape { Arrow, Wait };

// The pointer image over the view. User-interface thread only.
class ICursor {
public:
    virtual ~ICursor() = default;
    virtual void Set(CursorShape shape) = 0;
    virtual void Show(bool visible) = 0;
};

}  // namespace platform
