// SPDX-License-Identifier: GPL-3.0-or-later
#include "activity/PuzzleKind.h"

#include "activity/PuzzleClue.h"
#include "activity/Walker.h"

namespace {

// Go to the goal: no route; every press is judged by the directions toward the goal.
class GoToPuzzle final : public PuzzleKind {
public:
    void LayRoute(Route& route, Cell, int, std::span<const int16_t>) const override {
        // Nothing of the last puzzle's route may be followed.
        route.Clear();
    }
    int16_t StepButton(const Route&) const override { return Route::kNoButton; }
    std::array<int16_t, 2> Expected(const Route&, Cell walker, Cell goal) const override {
        return ExpectedDirections(walker, goal);
    }
    bool IsRight(const PuzzleState& puzzle, int button, int facing, int16_t) const override {
        return IsRightTowardGoal(puzzle.expected, button, facing);
    }
    std::array<Look, 7> Hint(const HintFacts& facts) const override { return GoalHint(facts); }
    void ClueLines(const ClueFacts& facts, ClueLayout& layout) const override { GoToClueLines(facts, layout); }
    bool Speak(PuzzleClue& clue, const ClueFacts& facts, bool, bool) const override { return clue.SpeakGoTo(facts); }
    void Advance(Route&, int16_t, int) const override {}
};

// Follow the route the clue says, step by step; past its last step the goal judges.
class RoutePuzzle final : public PuzzleKind {
public:
    void LayRoute(Route& route, Cell start, int facing, std::span<const int16_t> directions) const override {
        const auto nodes = RouteFromDirections(start, facing, directions);
        route.Start(nodes.front().cell);
        for (size_t k = 1; k < nodes.size(); ++k) route.Append(nodes[k - 1].button, nodes[k].cell);
    }
    int16_t StepButton(const Route& route) const override {
        const RouteNode* cursor = route.Cursor();
        return cursor ? cursor->button : Route::kNoButton;
    }
    std::array<int16_t, 2> Expected(const Route& route, Cell walker, Cell goal) const override {
        const RouteNode* next = NodeAfterCursor(route);
        if (next) return ExpectedDirections(route.Cursor()->cell, next->cell);
        return ExpectedDirections(walker, goal);
    }
    bool IsRight(const PuzzleState& puzzle, int button, int facing, int16_t stepButton) const override {
        if (stepButton == Route::kNoButton) return IsRightTowardGoal(puzzle.expected, button, facing);
        return IsRightStep(puzzle.record.category, button, facing, stepButton);
    }
    std::array<Look, 7> Hint(const HintFacts& facts) const override { return HintLooks(facts); }
    void ClueLines(const ClueFacts& facts, ClueLayout& layout) const override { RouteClueLines(facts, layout); }
    bool Speak(PuzzleClue& clue, const ClueFacts& facts, bool resume, bool withTrail) const override {
        return clue.SpeakRoute(facts, resume, withTrail);
    }
    void Advance(Route& route, int16_t category, int button) const override {
        // Category 3 routes count steps only (a turn keeps the cursor); the arrows of
        // the compass layout step like forward does.
        if (category <= 2 || !IsTurnButton(button)) route.Advance();
    }

private:
    // The node after the route's cursor, or null at the last node.
    static const RouteNode* NodeAfterCursor(const Route& route) {
        const RouteNode* cursor = route.Cursor();
        bool found = false;
        for (const RouteNode& node : route.Nodes()) {
            if (found) return &node;
            found = &node == cursor;
        }
        return nullptr;
    }
};

const GoToPuzzle kGoTo;
const RoutePuzzle kRoute;

// Indexed by the record's type.
const PuzzleKind* const kKinds[] = {&kGoTo, &kRoute};
static_assert(kPuzzleGoTo == 0 && kPuzzleRoute == 1, "the kinds are indexed by type");

}  // namespace

const PuzzleKind& PuzzleKindOf(int16_t type) {
    if (type < 0 || static_cast<size_t>(type) >= std::size(kKinds)) return kGoTo;
    return *kKinds[type];
}
