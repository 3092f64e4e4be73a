// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/events/SdlEvents.h"

#include <algorithm>

#include "platform/events/Keys.h"

namespace platform {

uint32_t VirtualKeyOf(SDL_Keycode key) {
    // Letters map to the upper-case virtual keys, so SDLK_c becomes 0x43. The ranges rely on SDL's
    // keycodes for a–z, 0–9, F1–F12 and keypad 1–9 being consecutive.
    if (key >= SDLK_a && key <= SDLK_z) return vk::LetterA + static_cast<uint32_t>(key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return vk::Digit0 + static_cast<uint32_t>(key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return vk::F1 + static_cast<uint32_t>(key - SDLK_F1);
    // Keypad 1 becomes 0x61. Keypad 0 does not come before keypad 1 in SDL's order, so the switch
    // maps it separately.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return vk::Numpad0 + 1 + static_cast<uint32_t>(key - SDLK_KP_1);
    switch (key) {
        case SDLK_BACKSPACE: return vk::Back;
        case SDLK_TAB: return vk::Tab;
        case SDLK_RETURN: case SDLK_KP_ENTER: return vk::Return;
        case SDLK_LSHIFT: case SDLK_RSHIFT: return vk::Shift;
        case SDLK_LCTRL: case SDLK_RCTRL: return vk::Control;
        case SDLK_LALT: case SDLK_RALT: return vk::Menu;
        case SDLK_ESCAPE: return vk::Escape;
        case SDLK_SPACE: return vk::Space;
        case SDLK_PAGEUP: return vk::Prior;
        case SDLK_PAGEDOWN: return vk::Next;
        case SDLK_END: return vk::End;
        case SDLK_HOME: return vk::Home;
        case SDLK_LEFT: return vk::Left;
        case SDLK_UP: return vk::Up;
        case SDLK_RIGHT: return vk::Right;
        case SDLK_DOWN: return vk::Down;
        case SDLK_INSERT: return vk::Insert;
        case SDLK_DELETE: return vk::Delete;
        case SDLK_KP_0: return vk::Numpad0;
        case SDLK_KP_MULTIPLY: return vk::Multiply;
        case SDLK_KP_PLUS: return vk::Add;
        case SDLK_KP_MINUS: return vk::Subtract;
        case SDLK_KP_PERIOD: return vk::Decimal;
        case SDLK_KP_DIVIDE: return vk::Divide;
        default: return 0;
    }
}

SdlEventQueue::SdlEventQueue() {
    // SIGTERM and SIGINT become SDL's quit event, a close request like the window's
    // close button: a session manager or the launcher ends the program in order,
    // whatever the environment asks of SDL.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "0", SDL_HINT_OVERRIDE);
    // If the events and timer subsystems fail to start, the queue stays empty. Wait then returns
    // nothing, IsKeyHeld is always false and the timer never starts.
    ready_ = SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0;
    // SDL_RegisterEvents returns (Uint32)-1 when no user event numbers are left; StartTimer checks
    // for that.
    if (ready_) timerEventType_ = SDL_RegisterEvents(1);
    // Without controller support (no joystick devices, a dummy driver) the title
    // simply has no controllers; devices present now arrive as "added" events.
    devicesReady_ = ready_ && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Until the display sets a mapper, window pixels pass through as view coordinates unchanged.
    mapPoint_ = [](int x, int y) { return Point{x, y}; };
}

SdlEventQueue::~SdlEventQueue() {
    // The timer stops first so its callback no longer pushes into this queue during teardown.
    // Devices are closed before the controller subsystem quits. Each subsystem is quit only if
    // this queue started it successfully.
    StopTimer();
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
    for (auto& [id, joystick] : joysticks_) SDL_JoystickClose(joystick);
    controllers_.clear();
    joysticks_.clear();
    if (devicesReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (ready_) SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

void SdlEventQueue::OpenDevice(int deviceIndex) {
    if (!devicesReady_) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // An id that is already open is skipped, since SDL reports a game controller as added both as
    // a joystick and as a controller. A negative id means the index names no device.
    if (id < 0 || controllers_.count(id) || joysticks_.count(id)) return;
    // A device that fails to open is left out of both maps, so its buttons are ignored.
    if (SDL_IsGameController(deviceIndex)) {
        if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex)) controllers_[id] = controller;
    } else if (SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex)) {
        joysticks_[id] = joystick;
    }
}

void SdlEventQueue::CloseDevice(SDL_JoystickID id) {
    // Both maps are searched, so an unknown id, or a second removal event for the same device,
    // does nothing.
    if (auto it = controllers_.find(id); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
    }
    if (auto it = joysticks_.find(id); it != joysticks_.end()) {
        SDL_JoystickClose(it->second);
        joysticks_.erase(it);
    }
}

uint32_t SdlEventQueue::OnTimer(uint32_t interval, void* self) {
    // SDL's timer thread: only SDL's thread-safe queue is touched here.
    auto* queue = static_cast<SdlEventQueue*>(self);
    // The exchange sets the flag and returns its old value, so ticks fold into one pending event.
    // If the push fails, the flag is cleared so a later tick tries again. Returning the interval
    // keeps the timer repeating at the same period.
    if (!queue->timerPending_.exchange(true)) {
        SDL_Event e{};
        e.type = queue->timerEventType_;
        if (SDL_PushEvent(&e) != 1) queue->timerPending_ = false;
    }
    return interval;
}

void SdlEventQueue::StartTimer(uint32_t periodMs) {
    // Stopping first means a restart replaces the running timer rather than adding a second one.
    // When SDL is not ready or no event number was registered, no timer starts.
    StopTimer();
    if (!ready_ || timerEventType_ == static_cast<uint32_t>(-1)) return;
    timer_ = SDL_AddTimer(periodMs, &SdlEventQueue::OnTimer, this);
}

void SdlEventQueue::StopTimer() {
    if (timer_ != 0) SDL_RemoveTimer(timer_);
    timer_ = 0;
}

void SdlEventQueue::Translate(const SDL_Event& e) {
    auto push = [this](EventType type, Point p = {}, uint32_t key = 0, bool active = false) {
        events_.push_back(Event{type, p, key, active, 0});
    };
    // The timer's event number is known only at run time, so it is tested before the switch.
    // Clearing the flag when the tick is translated lets OnTimer post the next one.
    if (e.type == timerEventType_) {
        timerPending_ = false;
        push(EventType::Timer);
        return;
    }
    switch (e.type) {
        case SDL_QUIT: push(EventType::Close); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: push(EventType::Close); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    push(EventType::FocusGained);
                    push(EventType::Activate, {}, 0, true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    push(EventType::FocusLost);
                    push(EventType::Activate, {}, 0, false);
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // Shown, exposed and resized windows fold into one pending Paint event.
                    if (!Peek(KindOf(EventType::Paint))) push(EventType::Paint);
                    break;
                default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Press and release positions go through mapPoint_ into view coordinates. Buttons
            // other than left and right are ignored.
            Point p = mapPoint_(e.button.x, e.button.y);
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT) {
                // SDL counts consecutive clicks, so the second, fourth and later even presses
                // become MouseDoubleClick instead of MouseDown. For example, three clicks give
                // MouseDown, and four give MouseDoubleClick.
                if (!down) push(EventType::MouseUp, p);
                else if (e.button.clicks >= 2 && e.button.clicks % 2 == 0) push(EventType::MouseDoubleClick, p);
                else push(EventType::MouseDown, p);
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                push(down ? EventType::RightDown : EventType::RightUp, p);
            }
            break;
        }
        case SDL_MOUSEMOTION: push(EventType::MouseMove, mapPoint_(e.motion.x, e.motion.y)); break;
        case SDL_JOYDEVICEADDED: OpenDevice(e.jdevice.which); break;
        case SDL_CONTROLLERDEVICEADDED: OpenDevice(e.cdevice.which); break;
        case SDL_JOYDEVICEREMOVED: CloseDevice(e.jdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: CloseDevice(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // The B button becomes SwitchButton2 and every other controller button becomes
            // SwitchButton, delivered as key events without a point.
            push(e.type == SDL_CONTROLLERBUTTONDOWN ? EventType::KeyDown : EventType::KeyUp, {},
                 e.cbutton.button == SDL_CONTROLLER_BUTTON_B ? vk::SwitchButton2 : vk::SwitchButton);
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            // A game controller reports each button twice; its controller event counts.
            if (joysticks_.count(e.jbutton.which)) {
                push(e.type == SDL_JOYBUTTONDOWN ? EventType::KeyDown : EventType::KeyUp, {},
                     e.jbutton.button == 1 ? vk::SwitchButton2 : vk::SwitchButton);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Keys that VirtualKeyOf maps to 0 are dropped. Desktop events always carry no
            // modifiers.
            if (uint32_t key = VirtualKeyOf(e.key.keysym.sym)) {
                push(e.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp, {}, key);
            }
            break;
        default: break;
    }
}

void SdlEventQueue::Drain() {
    if (!ready_) return;
    SDL_PumpEvents();
    SDL_Event batch[32];
    int got;
    // SDL events are taken in batches of up to 32 until none are left. Each is translated in
    // arrival order, so events_ holds everything in the order it came.
    while ((got = SDL_PeepEvents(batch, 32, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0) {
        for (int i = 0; i < got; ++i) Translate(batch[i]);
    }
}

std::optional<Event> SdlEventQueue::Take(std::deque<Event>::iterator at) {
    Event e = *at;
    events_.erase(at);
    return e;
}

std::optional<Event> SdlEventQueue::Wait(uint32_t timeoutMs) {
    Drain();
    if (events_.empty() && ready_) {
        SDL_Event e;
        // The timeout is clamped because SDL takes an int, and a larger value would turn negative.
        // The event that ends the wait is translated before the second drain, so order is kept.
        if (SDL_WaitEventTimeout(&e, static_cast<int>(std::min<uint32_t>(timeoutMs, 0x7FFFFFFF)))) Translate(e);
        Drain();
    }
    if (events_.empty()) return std::nullopt;
    return Take(events_.begin());
}

std::optional<Event> SdlEventQueue::Peek(uint32_t kinds) {
    Drain();
    for (const Event& e : events_) {
        if (KindOf(e.type) & kinds) return e;
    }
    return std::nullopt;
}

std::optional<Event> SdlEventQueue::Remove(uint32_t kinds) {
    Drain();
    for (auto it = events_.begin(); it != events_.end(); ++it) {
        if (KindOf(it->type) & kinds) return Take(it);
    }
    return std::nullopt;
}

void SdlEventQueue::Discard(uint32_t kinds) {
    Drain();
    std::erase_if(events_, [kinds](const Event& e) { return (KindOf(e.type) & kinds) != 0; });
}

bool SdlEventQueue::IsKeyHeld(uint32_t key) {
    if (!ready_) return false;
    // Pumping first brings SDL's keyboard and modifier state up to date. Each modifier query
    // accepts either the left or the right key.
    SDL_PumpEvents();
    SDL_Keymod mod = SDL_GetModState();
    switch (key) {
        case vk::Control: return (mod & KMOD_CTRL) != 0;
        case vk::Menu: return (mod & KMOD_ALT) != 0;
        case vk::Shift: return (mod & KMOD_SHIFT) != 0;
        default: break;
    }
    SDL_Keycode code = SDLK_UNKNOWN;
    if (key >= vk::LetterA && key < vk::LetterA + 26) code = SDLK_a + static_cast<SDL_Keycode>(key - vk::LetterA);
    else if (key >= vk::Digit0 && key < vk::Digit0 + 10) code = SDLK_0 + static_cast<SDL_Keycode>(key - vk::Digit0);
    else if (key == vk::Space) code = SDLK_SPACE;
    // Apart from the modifiers, only letters, digits and space are checked; any other key reports
    // not held.
    if (code == SDLK_UNKNOWN) return false;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    SDL_Scancode scancode = SDL_GetScancodeFromKey(code);
    // Scancode 0 is SDL's unknown scancode. The upper bound keeps the lookup inside the state
    // array SDL returned.
    return scancode > 0 && scancode < count && state[scancode] != 0;
}

SdlCursor::~SdlCursor() {
    // Cursors are created on first use and freed here.
    if (arrow_) SDL_FreeCursor(arrow_);
    if (wait_) SDL_FreeCursor(wait_);
}

void SdlCursor::Set(CursorShape shape) {
    // Without the video subsystem, cursor calls are ignored.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    // The reference stores a newly created cursor in the matching member. If creation fails, the
    // member stays null and creation is tried again on the next call.
    SDL_Cursor*& cursor = shape == CursorShape::Wait ? wait_ : arrow_;
    if (!cursor) {
        cursor = SDL_CreateSystemCursor(shape == CursorShape::Wait ? SDL_SYSTEM_CURSOR_WAIT : SDL_SYSTEM_CURSOR_ARROW);
    }
    if (cursor) SDL_SetCursor(cursor);
}

void SdlCursor::Show(bool visible) {
    // Without the video subsystem, showing or hiding the cursor is ignored.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace platform
