// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kinds of guided puzzle: go to the goal, or follow a route. A kind says how
// a puzzle of its own is played: the route it lays for the child to follow, what
// the walker is expected to do from where it stands, whether a press is right,
// what a hint leaves enabled, the clue's words and sounds, and how the route's
// cursor moves on after a right press. The record's type picks its kind from one
// table (PuzzleKindOf).

#include <array>
#include <cstdint>
#include <span>

#include "activity/Field.h"
#include "activity/PuzzleRules.h"
#include "activity/PuzzleState.h"
#include "activity/Route.h"

struct ClueFacts;
struct ClueLayout;
class PuzzleClue;

class PuzzleKind {
public:
    virtual ~PuzzleKind() = default;

    // Lays the route the child is to follow from the start cell and facing through
    // the spoken directions (a kind with no route clears it).
    virtual void LayRoute(Route& route, Cell start, int facing, std::span<const int16_t> directions) const = 0;
    // The button of the route's next step, which judges a press while there is
    // one; Route::kNoButton when the goal judges.
    virtual int16_t StepButton(const Route& route) const = 0;
    // {east-west, north-south}: the compass directions that bring the walker nearer.
    virtual std::array<int16_t, 2> Expected(const Route& route, Cell walker, Cell goal) const = 0;
    virtual bool IsRight(const PuzzleState& puzzle, int button, int facing, int16_t stepButton) const = 0;
    // What a hint does to each button (indexed by button 0..6).
    virtual std::array<Look, 7> Hint(const HintFacts& facts) const = 0;
    // The clue lines (at most three; their places are the clue's).
    virtual void ClueLines(const ClueFacts& facts, ClueLayout& layout) const = 0;
    // Says the clue through clue; answers whether it was cut short.
    virtual bool Speak(PuzzleClue& clue, const ClueFacts& facts, bool resume, bool withTrail) const = 0;
    // After a right press of button that moved or turned the walker.
    virtual void Advance(Route& route, int16_t category, int button) const = 0;
};

// The kind of a record's type (kPuzzleGoTo, kPuzzleRoute); a type no kind has is
// played as a go-to puzzle.
const PuzzleKind& PuzzleKindOf(int16_t type);
