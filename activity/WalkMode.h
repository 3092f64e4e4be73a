// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a walk does on the shared stage of the WalkGame (its field, walker, direction
// buttons and characters): how it shows and hides itself, what a direction press
// does in it, the hot spots and pictures of its own, its help sound, its idle
// prompt, the targets it offers the single-switch scanner and the name the trace
// gives it. The game holds its walks in the order hot spot 1 cycles through them;
// the first is the one the activity opens with.

#include <cstdint>

class CVtrAnim;

class WalkMode {
public:
    virtual ~WalkMode() = default;

    // The trace's name of the walk ("mode" events).
    virtual const char* TraceName() const = 0;
    // The spoken scan name of hot spot 1 while it leads to this walk.
    virtual int16_t SwitchName() const = 0;

    // Set-up, in the turn the game makes its buttons: the walk's own pictures.
    virtual void Create() {}
    // Set-up, once the walker stands on its field: the walk's tables and state.
    virtual void Start() {}
    // Clean-up at the module's leave: the walk's own pictures go.
    virtual void Leave() {}

    // The walk takes the stage, after the switch sound (the game is busy; the walk
    // ends the busy section).
    virtual void Show() = 0;
    // The walk leaves the stage to the next one: what only it showed goes.
    virtual void Hide() {}
    // A click or a hot spot cut short what was going on.
    virtual void Interrupt() {}
    // A press of direction button i (enabled and shown).
    virtual void Press(int i) = 0;
    // A click on a picture that is not a direction button nor the exit; answers
    // whether it was one of the walk's.
    virtual bool Clicked(CVtrAnim* /*anim*/) { return false; }
    // A click on a hot spot the game leaves to the walk (hot spot 1 switches walks,
    // 3 and 4 play the walk's help sound).
    virtual void HotSpot(int /*number*/) {}
    virtual int16_t HelpSound() const = 0;
    // The idle task found no click for a while.
    virtual void IdlePrompt() {}
    // Appends the walk's targets after hot spot 1 in the scanning list.
    virtual void AddScanTargets() = 0;
};
