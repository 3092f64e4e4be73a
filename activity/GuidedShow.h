// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GuidedShow: the puzzle show of the running game. It speaks the clue and shows its
// lines (PuzzleClue), lays out and clears the route trail (RouteTrail), preloads and
// plays the reward scene (RewardScene), and says praise and the replies to wrong
// presses (PraiseReplies), for the game it belongs to.

#include <memory>

#include "activity/PraiseReplies.h"
#include "activity/PuzzleShow.h"

class PuzzleClue;
class RouteTrail;
class WalkGame;
struct ClueFacts;

class GuidedShow final : public PuzzleShow {
public:
    explicit GuidedShow(WalkGame& game);
    ~GuidedShow() override;

    void SpeakClue(const PuzzleState& puzzle, bool resume, bool trail) override;
    void RepeatClue(const PuzzleState& puzzle, int16_t set, bool trailRequest) override;
    void ShowClueTexts(const PuzzleState& puzzle) override;
    void ClearClueTexts() override;
    void ClearTrailIfShown() override;
    void PreloadReward(int16_t reward) override;
    void PlayReward(int16_t reward) override;
    void Praise() override;
    void ReplyToWrongPress(int16_t set) override;

private:
    // The clue and the trail work on the game's walker, which the game creates at
    // its set-up (after this show): they are made at first use.
    PuzzleClue& Clue();
    RouteTrail& Trail();

    WalkGame& game_;
    std::unique_ptr<RouteTrail> trail_;
    std::unique_ptr<PuzzleClue> clue_;
    PraiseReplies replies_;
};
