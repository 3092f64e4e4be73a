// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The walker on the field: its cell and facing, the field with its marbles and
// blockers, the figure and compass, the first-person view, the conductor that
// drives them in step, and the route of a guided puzzle.
//
// Everything goes through the activity calls; the operations that animate (Move,
// Collect, Bump) queue their programs and wait until they have played, keeping
// frames running meanwhile.

#include <cstdint>
#include <functional>

#include "activity/Conductor.h"
#include "activity/Field.h"
#include "activity/FirstPersonView.h"
#include "activity/Route.h"
#include "activity/WalkerFigure.h"
#include "content/SoundNames.h"

// Buttons that move the walker: 0..3 the compass arrows (that direction), 4 forward,
// 5 turn left, 6 turn right.
enum WalkerButton : int { kButtonForward = 4, kButtonTurnLeft = 5, kButtonTurnRight = 6 };

// Whether a button turns the walker on the spot (the turning layout's left and right).
inline bool IsTurnButton(int button) { return button == kButtonTurnLeft || button == kButtonTurnRight; }

class Walker {
public:
    static constexpr int16_t kCollectSound = sounds::kCollect;
    static constexpr int16_t kFreeWalkMarbles = 8;
    static constexpr int16_t kFreeWalkColours = 8;

    // Creates every part with the running module's view tables; the field is empty.
    Walker();
    explicit Walker(ViewTables tables);
    ~Walker();
    Walker(const Walker&) = delete;
    Walker& operator=(const Walker&) = delete;

    // Puts the walker on a cell, turned to a facing: marker and compass at once.
    void SetPosition(Cell cell, int facing);
    // Answers 1 when the walker moved or turned, 0 when a step was refused (after
    // any turn a compass arrow asked for).
    int16_t Move(int button);
    // Removes blockers and marbles, lays 8 spaced marbles, draws the standing view.
    void RebuildForFreeWalk();
    // Lays count marbles of consecutive colours; with spacing none lands next to
    // another item. Refused (answers 0) when the free slots do not suffice.
    int LayMarbles(int count, bool spacing);
    Marble* NewMarble(Cell cell, int16_t colour, int16_t mapSprite = Marble::kColourIcon);
    Blocker* NewBlocker(Cell cell);
    void RemoveAllMarbles() { field.RemoveAllMarbles(); }
    void RemoveAllBlockers() { field.RemoveAllBlockers(); }
    int MarbleCount() const { return field.MarbleCount(); }
    bool OnMarble() const { return field.MarbleAt(Position()) != nullptr; }
    // Collects the marble under the walker: with the colour effect (free walk) the
    // figure's shirt takes its colour for a moment, and an emptied field is refilled.
    // whileSoundPlays, when set, runs while the collect sound plays (guided walk
    // preloads its reward scene there).
    void Collect(bool colourEffect, const std::function<void()>& whileSoundPlays = {});
    // The bump of a refused step (free walk or guided walk pictures).
    void Bump(bool freeWalk);
    void DrawStandingView();
    // The next cell in a direction and whether it can be entered.
    Cell Next(int direction) const { return NextCell(Position(), direction); }
    bool CanEnter(Cell cell) const { return field.CanEnter(cell); }

    Cell Position() const { return {x, y}; }
    int Facing() const { return facing; }

    // Told of every marble laid and collected (the cell and colour), for the trace.
    std::function<void(Cell, int16_t colour)> onLay;
    std::function<void(Cell, int16_t colour)> onCollect;

    int16_t x = 0;
    int16_t y = 0;
    int facing = kNorth;
    // Created first, so that it stands first in the animation list: the pictures it
    // releases with a signal are stepped after it in the same frame step and all
    // change in the same frame.
    Conductor conductor;
    WalkerFigure figure;
    FirstPersonView view;
    Field field;
    Route route;
    // Guided walk's trail state: how many footprints are revealed, whether it shows.
    int16_t trailStepsShown = 0;
    int16_t trailShown = 0;
    Compass compass;

private:
    // Turns by quarter turns (+ right, - left; 2 a half turn to a random side),
    // queued on the view, marker, compass and indicator, then played.
    void Turn(int quarterTurns, bool fromButton);
    // A step in the facing direction, queued and played.
    void Step();
    bool Acceptable(Cell cell, bool spacing) const;
    Cell RandomCell(int16_t range) const;
};
