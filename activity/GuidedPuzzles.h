#pragma once
// What guided walk's puzzles add to the game. WalkGame owns the buttons, the
// characters and the switch between the walks; the puzzle tables, the choice of
// the next puzzle, its clue, its trail and the checking of presses live behind
// this interface. While the game has no puzzles (a null GuidedPuzzles), guided walk
// shows its scene and characters but sets no puzzle.

#include <cstdint>

class GuidedPuzzles {
public:
    virtual ~GuidedPuzzles() = default;

    // Set-up: loads the puzzle tables and shuffles both sets.
    virtual void LoadTables() = 0;
    // The current table becomes set s's, the current record the one at index.
    virtual void SelectTable(int16_t set, int16_t puzzleIndex) = 0;
    // Chooses and lays out the next puzzle of the current set and shows its clue lines.
    virtual void StartNextPuzzle() = 0;
    virtual void SpeakClue(bool resume, bool trail) = 0;
    virtual void RepeatClue(bool trailRequest) = 0;
    // Takes the route trail off the map and the view when it is shown.
    virtual void ClearTrail() = 0;
    // Whether the puzzle is played with forward and the turns (else the compass arrows).
    virtual bool UsesTurningLayout() const = 0;
    // Appends the enabled buttons of the puzzle's layout to the scanning list.
    virtual void AddLayoutScanTargets() = 0;
    // A press of direction button i in guided walk, from the highlight to the end.
    virtual void ButtonPress(int i) = 0;
};
