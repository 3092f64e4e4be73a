// SPDX-License-Identifier: GPL-3.0-or-later
#include "activity/GuidedShow.h"

#include "activity/PuzzleClue.h"
#include "activity/RewardScene.h"
#include "activity/RouteTrail.h"
#include "activity/WalkGame.h"

namespace {

// Copies only the four record and puzzle values the clue needs, so PuzzleClue never sees the rest
// of PuzzleState.
ClueFacts FactsOf(const PuzzleState& puzzle) {
    ClueFacts facts;
    facts.type = puzzle.record.type;
    facts.goalKind = puzzle.record.goalKind;
    facts.goalValue = puzzle.record.goalValue;
    facts.directions = puzzle.directions;
    return facts;
}

}  // namespace

GuidedShow::GuidedShow(WalkGame& game) : game_(game), replies_(game) {}

GuidedShow::~GuidedShow() = default;

// Both objects are built at first use and then kept. Clue() calls Trail() first because the clue
// is constructed with a reference to the trail.
RouteTrail& GuidedShow::Trail() {
    if (!trail_) trail_ = std::make_unique<RouteTrail>(*game_.GetWalker());
    return *trail_;
}

PuzzleClue& GuidedShow::Clue() {
    if (!clue_) clue_ = std::make_unique<PuzzleClue>(game_, Trail());
    return *clue_;
}

void GuidedShow::SpeakClue(const PuzzleState& puzzle, bool resume, bool trail) {
    Clue().Speak(FactsOf(puzzle), resume, trail);
}

void GuidedShow::RepeatClue(const PuzzleState& puzzle, int16_t set, bool trailRequest) {
    Clue().Repeat(FactsOf(puzzle), set, trailRequest, puzzle.attempts);
}

void GuidedShow::ShowClueTexts(const PuzzleState& puzzle) { Clue().ShowTexts(FactsOf(puzzle)); }

void GuidedShow::ClearClueTexts() { Clue().ClearTexts(); }

// Checks for the walker before calling Trail(), so that clearing before the game's set-up never
// builds a trail on a missing walker.
void GuidedShow::ClearTrailIfShown() {
    if (game_.GetWalker()) Trail().ClearIfShown();
}

// A negative reward means the puzzle has none: both preloading and playing skip it.
void GuidedShow::PreloadReward(int16_t reward) {
    if (reward >= 0) RewardScene::Preload(reward);
}

void GuidedShow::PlayReward(int16_t reward) {
    if (reward >= 0) RewardScene::Play(reward, *game_.GetWalker());
}

void GuidedShow::Praise() { replies_.Praise(); }

void GuidedShow::ReplyToWrongPress(int16_t set) { replies_.ReplyToWrongPress(set); }
