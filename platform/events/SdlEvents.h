// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop event queue and pointer over SDL. SDL events are translated into the
// program's own events as they are drained from SDL's queue, so peeking and removing
// by kind work on one ordered list. Game controllers and joysticks are opened as
// they are plugged in; every button of one comes as the key vk::SwitchButton, so a
// switch interface that presents itself as a controller works like the space bar.

#include <SDL.h>

#include <atomic>
#include <deque>
#include <functional>
#include <map>

#include "platform/events/Events.h"

namespace platform {

class SdlEventQueue final : public IEventQueue {
public:
    SdlEventQueue();
    ~SdlEventQueue() override;

    std::optional<Event> Wait(uint32_t timeoutMs) override;
    std::optional<Event> Peek(uint32_t kinds) override;
    std::optional<Event> Remove(uint32_t kinds) override;
    void Discard(uint32_t kinds) override;
    void Post(const Event& event) override { events_.push_back(event); }
    bool IsKeyHeld(uint32_t key) override;
    void StartTimer(uint32_t periodMs) override;
    void StopTimer() override;

    // Turns window pixel coordinates into view coordinates; the display that owns
    // the window knows its scaling and sets this.
    void SetPointMapper(std::function<Point(int x, int y)> mapper) { mapPoint_ = std::move(mapper); }

private:
    static uint32_t OnTimer(uint32_t interval, void* self);
    void Drain();
    void Translate(const SDL_Event& e);
    std::optional<Event> Take(std::deque<Event>::iterator at);
    // Device added and removed: a game controller when SDL knows its mapping,
    // otherwise a plain joystick.
    void OpenDevice(int deviceIndex);
    void CloseDevice(SDL_JoystickID instance);

    std::deque<Event> events_;
    std::function<Point(int, int)> mapPoint_;
    SDL_TimerID timer_ = 0;
    uint32_t timerEventType_ = 0;
    std::atomic<bool> timerPending_{false};
    bool ready_ = false;
    bool devicesReady_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    std::map<SDL_JoystickID, SDL_Joystick*> joysticks_;
};

class SdlCursor final : public ICursor {
public:
    ~SdlCursor() override;
    void Set(CursorShape shape) override;
    void Show(bool visible) override;

private:
    SDL_Cursor* arrow_ = nullptr;
    SDL_Cursor* wait_ = nullptr;
};

// The classic virtual-key code of an SDL key, 0 for keys the title never sees.
uint32_t VirtualKeyOf(SDL_Keycode key);

}  // namespace platform
