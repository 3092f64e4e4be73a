// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the child sees and hears of a guided puzzle beyond the buttons and the field:
// the spoken clue and its lines, the route trail, the reward scene, praise and the
// replies to wrong presses. GuidedWalk decides when; a PuzzleShow does it.

#include <cstdint>

#include "activity/PuzzleState.h"

class PuzzleShow {
public:
    virtual ~PuzzleShow() = default;

    virtual void SpeakClue(const PuzzleState& puzzle, bool resume, bool trail) = 0;
    // The set in use decides how the clue is repeated.
    virtual void RepeatClue(const PuzzleState& puzzle, int16_t set, bool trailRequest) = 0;
    virtual void ShowClueTexts(const PuzzleState& puzzle) = 0;
    virtual void ClearClueTexts() = 0;
    // Takes the route trail off the map and the view when it is shown.
    virtual void ClearTrailIfShown() = 0;
    // Reads the reward scene's scripts and loads their sprites and sounds ahead.
    virtual void PreloadReward(int16_t reward) = 0;
    virtual void PlayReward(int16_t reward) = 0;
    virtual void Praise() = 0;
    // The reply as the set in use says it.
    virtual void ReplyToWrongPress(int16_t set) = 0;
};
