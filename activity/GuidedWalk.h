#pragma once
// GuidedWalk: guided walk's puzzles as the game plays them. It keeps the puzzle
// tables and the puzzle being played, lays each puzzle out on the field, judges
// every press (right, wrong or refused), gives hints after repeated mistakes,
// solves the puzzle when the walker reaches a marble and changes the set's level.
// The game's own state (set, index, level, streak, recent goals, buttons, walker)
// stays in WalkGame; what the child sees and hears of the clue, the trail and the
// reward is the PuzzleShow's.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "activity/GuidedPuzzles.h"
#include "activity/PuzzleShow.h"
#include "activity/PuzzleState.h"
#include "activity/PuzzleTables.h"

class WalkGame;

class GuidedWalk final : public GuidedPuzzles {
public:
    using TableLoader = std::function<PuzzleTables()>;

    // The tables come from loader (the running module's by default); random draws
    // from VtrRandom.
    GuidedWalk(WalkGame& game, std::unique_ptr<PuzzleShow> show, TableLoader loader = PuzzleTables::Load);
    ~GuidedWalk() override;

    void LoadTables() override;
    void SelectTable(int16_t set, int16_t puzzleIndex) override;
    void StartNextPuzzle() override;
    void SpeakClue(bool resume, bool trail) override;
    void RepeatClue(bool trailRequest) override;
    void ClearTrail() override;
    bool UsesTurningLayout() const override;
    void AddLayoutScanTargets() override;
    void ButtonPress(int i) override;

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
    void TracePress(int i, bool right, bool refused) const;
    void TraceHint() const;
    int16_t State() const;

    WalkGame& game_;
    std::unique_ptr<PuzzleShow> show_;
    TableLoader loader_;
    PuzzleTables tables_;
    PuzzleState puzzle_;
    int16_t set_ = 0;
    // The record at the set's index when the set was selected or the last puzzle set.
    std::optional<WalkRecord> current_;
};
