// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GuidedWalk: the walk with puzzles. Characters A and B stand beside the map,
// B says a clue, and the child walks where it says. It keeps the puzzle tables,
// the two sets with their buttons and each set's progress, and the puzzle being
// played: it lays each puzzle out on the field, judges every press (right, wrong
// or refused), gives hints after repeated mistakes, solves the puzzle when the
// walker reaches a marble and changes the set's level. What the child sees and
// hears of the clue, the trail and the reward is the PuzzleShow's.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "activity/ButtonLayouts.h"
#include "activity/PanelButton.h"
#include "activity/PuzzleShow.h"
#include "activity/PuzzleState.h"
#include "activity/PuzzleTables.h"
#include "activity/WalkMode.h"
#include "progress/ProgressTypes.h"

class PuzzleKind;
class WalkGame;

// How far a set has come: the record in its table played last (-1 none yet), its
// level (1..3) and the streak of clean or failed puzzles that moves the level.
struct SetProgress {
    int16_t index = -1;
    int16_t level = 1;
    int16_t streak = 0;
};

class GuidedWalk final : public WalkMode {
public:
    using TableLoader = std::function<PuzzleTables()>;
    static constexpr int16_t kSets = 2;

    // The tables come from loader (the running module's by default); random draws
    // from VtrRandom.
    GuidedWalk(WalkGame& game, std::unique_ptr<PuzzleShow> show, TableLoader loader = PuzzleTables::Load);
    ~GuidedWalk() override;

    const char* TraceName() const override { return "guided"; }
    int16_t SwitchName() const override;
    // The set buttons, both hidden, set A's highlighted.
    void Create() override;
    // Loads the tables (shuffling both sets) and starts both sets afresh in set A.
    void Start() override;
    void Leave() override;
    void Show() override;
    void Hide() override;
    // The characters back in their places.
    void Interrupt() override;
    void Press(int i) override;
    // The set buttons, and the characters (a click on one repeats the clue).
    bool Clicked(CVtrAnim* anim) override;
    // Hot spot 2 repeats the clue with its trail.
    void HotSpot(int number) override;
    // The help for the puzzle's layout: the turning one or the compass one.
    int16_t HelpSound() const override;
    // The characters' prompt, never the one used last.
    void IdlePrompt() override;
    void AddScanTargets() override;

    // Set A (0) or set B (1); nothing when s is the set in use.
    void SelectSet(int16_t s);
    int16_t Set() const { return set_; }
    SetProgress& Progress(int16_t set) { return progress_[static_cast<size_t>(set)]; }
    // The set in use's.
    const SetProgress& Progress() const { return SetInUse(); }
    // The goals of the last four puzzles of either set, the newest first.
    const std::array<int16_t, 4>& RecentGoals() const { return recentGoals_; }
    PanelButton& SetButton(int16_t set) const { return set == 0 ? *setAButton_ : *setBButton_; }

    // Chooses and lays out the next puzzle of the current set and shows its clue lines.
    void StartNextPuzzle();
    void SpeakClue(bool resume, bool trail);
    void RepeatClue(bool trailRequest);
    // Whether the press of button i is right for the puzzle as it stands.
    bool IsRight(int i) const;
    // Whether a press of i skips its spoken name when i was the button named last.
    bool SkipsRepeatedName(int i) const;
    // After a counted mistake: gives the hint when the set's rule says so.
    void HintCheck();
    // Disables the buttons that cannot be right (as the set, layout and category say).
    void ApplyHint();
    // Enables every button of the puzzle's layout again.
    void EnableLayoutButtons();

    const PuzzleState& Puzzle() const { return puzzle_; }
    PuzzleState& Puzzle() { return puzzle_; }
    PuzzleTables& Tables() { return tables_; }

private:
    SetProgress& SetInUse() { return progress_[static_cast<size_t>(set_)]; }
    const SetProgress& SetInUse() const { return progress_[static_cast<size_t>(set_)]; }
    // The current record becomes the one at the set's index in its table.
    void SelectTable();
    void SetPressed(int16_t s);
    // The set buttons' looks follow the set in use.
    void ShowSetLooks();
    void ChooseAndLay();
    // Lays goal, blockers and decoys; answers the blockers' cells as x, y pairs.
    std::vector<int16_t> LayItems();
    void ShowLayout();
    void BuildRoute();
    // The expected directions: toward the route's next step while one is left,
    // toward the goal otherwise.
    void UpdateExpected();
    int16_t CursorButton() const;
    void WrongPress(int i);
    void RefusedPress(int i);
    void MovedPress(int i);
    void Solve();
    void ChangeSetLevel();
    // The progress record: the puzzle being played ends (when one is recorded), and
    // where the sets stand is handed over and taken back.
    void EndRecordedPuzzle(progress::Outcome outcome);
    progress::Standing CurrentStanding() const;
    void TakeBackStanding();
    void TracePress(int i, bool right, bool refused) const;
    void TraceHint() const;
    int16_t State() const;
    const ButtonLayout& Layout() const;
    // The kind of the puzzle being played, as its record's type says.
    const PuzzleKind& Kind() const;

    WalkGame& game_;
    std::unique_ptr<PuzzleShow> show_;
    TableLoader loader_;
    PuzzleTables tables_;
    PuzzleState puzzle_;
    int16_t set_ = 0;
    std::array<SetProgress, kSets> progress_{};
    // Shared by the sets: the choice avoids a goal seen lately in either.
    std::array<int16_t, 4> recentGoals_{-100, -100, -100, -100};
    int16_t lastPrompt_ = 0;
    // A puzzle was started in the progress record and has not ended there yet.
    bool puzzleRecorded_ = false;
    int16_t playedLevel_ = 1;
    // The record at the set's index when the set was selected or the last puzzle set.
    std::optional<WalkRecord> current_;
    std::unique_ptr<PanelButton> setAButton_;
    std::unique_ptr<PanelButton> setBButton_;
};
