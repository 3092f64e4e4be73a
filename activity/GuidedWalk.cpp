// SPDX-License-Identifier: GPL-3.0-or-later
#include "activity/GuidedWalk.h"

#include <algorithm>

#include "activity/ActivityModule.h"
#include "activity/AnimOperands.h"
#include "activity/CharacterPlaces.h"
#include "activity/PuzzleKind.h"
#include "activity/PuzzleRules.h"
#include "activity/ScanNames.h"
#include "activity/Waits.h"
#include "activity/WalkGame.h"
#include "activity/WalkTrace.h"
#include "activity/Walker.h"
#include "calls/VtrCalls.h"
#include "calls/VtrProgress.h"
#include "content/SoundNames.h"

namespace {

constexpr int16_t kSidekickRewardSprite = 811;
constexpr int16_t kDecoyColours = 9;  // decoys take colours 0..8
constexpr int16_t kGuidedBackdrop = 840;

// Sounds.
constexpr int16_t kSetBSound = sounds::kSetBHelp;
constexpr int16_t kGreeting = sounds::kGuidedGreeting;
constexpr int16_t kIntroduction = sounds::kGuidedIntroduction;

// Scripts.
constexpr int16_t kCharacterAGreetingScript = 942;
constexpr int16_t kPromptScriptA = 940;  // + prompt number
constexpr int16_t kPromptScriptB = 945;

// Adapts VtrRandom to the int-taking form Prepare expects; by the decoy colours below,
// VtrRandom(n) yields 0..n-1.
int RandomBelow(int n) { return VtrRandom(static_cast<int16_t>(n)); }

// The record's start cell, kept on the field (the views measure from it).
Cell StartCell(const WalkRecord& r) {
    // Out-of-field coordinates are pulled to the nearest edge: -1 becomes 0 and kFieldSize becomes
    // kFieldSize - 1.
    auto clamp = [](int16_t v) { return std::clamp<int16_t>(v, 0, kFieldSize - 1); };
    return {clamp(r.startX), clamp(r.startY)};
}

}  // namespace

GuidedWalk::GuidedWalk(WalkGame& game, std::unique_ptr<PuzzleShow> show, TableLoader loader)
    : game_(game), show_(std::move(show)), loader_(std::move(loader)) {}

GuidedWalk::~GuidedWalk() = default;

int16_t GuidedWalk::SwitchName() const { return scan_names::kToGuidedWalk; }

// ---- Set-up and clean-up ----

void GuidedWalk::Create() {
    setAButton_ = std::make_unique<PanelButton>(890, 96, 437);
    setBButton_ = std::make_unique<PanelButton>(892, 177, 437);
    // Set A starts selected; both set buttons wait hidden for guided walk.
    setAButton_->Hide();
    setAButton_->SetHighlightedLook(true);
    setBButton_->Hide();
    setBButton_->SetHighlightedLook(false);
}

// The fresh progress is reset before SelectTable, so its index picks the current record.
// TakeBackStanding runs last so that a remembered standing overrides these defaults.
void GuidedWalk::Start() {
    tables_ = loader_();
    tables_.Prepare(RandomBelow);
    progress_.fill(SetProgress{});
    set_ = 0;
    SelectTable();
    lastPrompt_ = 0;
    recentGoals_.fill(-100);
    puzzleRecorded_ = false;
    TakeBackStanding();
}

// The open puzzle is written first, so the standing the recorder remembers comes after that entry.
// After the set buttons are reset, Show, Hide and the click checks cannot run again until Create
// rebuilds them.
void GuidedWalk::Leave() {
    EndRecordedPuzzle(progress::Outcome::Left);
    if (progress::IRecorder* recorder = VtrProgress()) recorder->Remember(CurrentStanding());
    setAButton_.reset();
    setBButton_.reset();
}

// current_ is left empty when the set's index is -1 or past the end of its records; otherwise it
// holds the record at that index.
void GuidedWalk::SelectTable() {
    const auto records = tables_.Set(set_);
    const int16_t index = SetInUse().index;
    current_.reset();
    if (index >= 0 && static_cast<size_t>(index) < records.size()) current_ = records[static_cast<size_t>(index)];
}

// ---- Taking and leaving the stage ----

void GuidedWalk::Show() {
    using namespace character_place;
    VtrRemoveIdle(ActivityIdlePrompt);
    SetInUse().streak = 0;
    VtrShowBackdrop(kGuidedBackdrop);
    VtrAnimShowAt(game_.CharacterA(), kAGuided.sprite, kAGuided.x, kAGuided.y);
    VtrAnimSetSprite(game_.CharacterB(), kB.sprite);
    game_.FidgetOn();
    // The set buttons are still hidden here, so SelectSet makes no refresh or click sound. If set
    // A is already selected, SelectSet does nothing.
    SelectSet(0);
    setAButton_->Show();
    setBButton_->Show();
    StartNextPuzzle();
    VtrRefresh(0);
    VtrWait(30);
    VtrEndBusy();
    const int16_t greeting[] = {kGreeting, 0};
    // The introduction follows only when speaking the greeting returns false. A true result from
    // the introduction puts the characters back.
    if (!VtrSpeak(game_.CharacterB(), 1, 1, nullptr, greeting)) {
        VtrWait(15);
        VtrAnimScript(game_.CharacterA(), kCharacterAGreetingScript);
        const int16_t introduction[] = {kIntroduction, 0};
        if (VtrSpeak(game_.CharacterB(), 1, 1, nullptr, introduction)) game_.PutCharactersBack();
    }
    // Busy is taken again for the clue, and idle prompts restart only once its sounds have ended.
    VtrBeginBusy();
    VtrWait(30);
    SpeakClue(false, false);
    WaitForSounds();
    VtrStartIdle(WalkGame::kIdleUnits, ActivityIdlePrompt);
    VtrEndBusy();
}

void GuidedWalk::Hide() {
    // The puzzle is recorded as ended by the walk switch before its trail and lines are cleared.
    EndRecordedPuzzle(progress::Outcome::WalkSwitched);
    show_->ClearTrailIfShown();
    setAButton_->Hide();
    setBButton_->Hide();
    game_.ClearLines();
}

void GuidedWalk::Interrupt() { game_.PutCharactersBack(); }

// ---- Clicks, help, prompts ----

bool GuidedWalk::Clicked(CVtrAnim* anim) {
    // A press on the already selected set button is consumed without effect. The result is false
    // only for anims this walk does not handle.
    if (anim == setAButton_->Anim()) {
        if (set_ == 1) SetPressed(0);
        return true;
    }
    if (anim == setBButton_->Anim()) {
        if (set_ == 0) SetPressed(1);
        return true;
    }
    if (anim == game_.CharacterA() || anim == game_.CharacterB()) {
        RepeatClue(true);
        return true;
    }
    return false;
}

void GuidedWalk::HotSpot(int number) {
    if (number == 2) RepeatClue(true);
}

int16_t GuidedWalk::HelpSound() const {
    // Before any puzzle the compass layout's help.
    return LayoutFor(puzzle_.active ? State() : int16_t{kStateCompass}).helpSound;
}

void GuidedWalk::IdlePrompt() {
    // Adds 1 to 3 to the last prompt, modulo 4, so a prompt never repeats twice in a row. For
    // example, a last prompt of 3 with a random 2 gives (3 + 1 + 2) % 4 = 2.
    const int16_t i = static_cast<int16_t>((lastPrompt_ + 1 + VtrRandom(3)) % 4);
    lastPrompt_ = i;
    VtrAnimScript(game_.CharacterA(), static_cast<int16_t>(kPromptScriptA + i));
    VtrAnimScript(game_.CharacterB(), static_cast<int16_t>(kPromptScriptB + i));
    TraceEvent("idle-prompt", {{"number", i}});
}

// The show-the-way spot always comes first. Direction buttons are offered only during a puzzle and
// only while enabled. Of the set buttons, only the one not selected is offered.
void GuidedWalk::AddScanTargets() {
    using namespace scan_names;
    AddNamedScanSpot(2, kShowTheWay);
    if (puzzle_.active) {
        for (const ButtonLayout::ScanPlace& p : Layout().scanOrder) {
            const DirectionButton* button = game_.Button(p.index);
            if (button->IsEnabled()) AddNamedScanAnim(button->Anim(), p.dx, 0, ButtonName(p.index));
        }
    }
    AddNamedScanAnim(game_.CharacterB(), 20, 20, kCharacterB);
    AddNamedScanAnim(game_.ExitButton().Anim(), 0, 0, kExit);
    if (set_ == 0) AddNamedScanAnim(setBButton_->Anim(), 0, 0, kSetB);
    else AddNamedScanAnim(setAButton_->Anim(), 0, 0, kSetA);
}

// ---- The sets ----

void GuidedWalk::SetPressed(int16_t s) {
    // The current puzzle is recorded as ended by the set switch. The trail is cleared only on the
    // way to set A. Set B's help sound is framed by waits, so it neither overlaps earlier speech
    // nor the new clue.
    VtrBeginBusy();
    EndRecordedPuzzle(progress::Outcome::SetSwitched);
    if (s == 0) show_->ClearTrailIfShown();
    SelectSet(s);
    if (s == 1) {
        WaitForSounds();
        VtrWait(15);
        VtrPlaySound(kSetBSound);
        WaitForSounds();
        VtrWait(15);
    }
    StartNextPuzzle();
    SpeakClue(false, false);
    VtrEndBusy();
}

// Returning early on the same set keeps that set's streak. The refresh and click happen only while
// the buttons are visible. The streak of the set now in use is zeroed.
void GuidedWalk::SelectSet(int16_t s) {
    if (s == set_) return;
    set_ = s;
    SelectTable();
    ShowSetLooks();
    if (setAButton_->IsShown()) {
        VtrRefresh(0);
        game_.ClickSound();
    }
    SetInUse().streak = 0;
}

// Visible buttons change through Highlight and Unhighlight; hidden ones only get the look they
// will show later.
void GuidedWalk::ShowSetLooks() {
    PanelButton& selected = SetButton(set_);
    PanelButton& other = SetButton(static_cast<int16_t>(1 - set_));
    if (selected.IsShown()) selected.Highlight();
    else selected.SetHighlightedLook(true);
    if (other.IsShown()) other.Unhighlight();
    else other.SetHighlightedLook(false);
}

// ---- The next puzzle ----

void GuidedWalk::StartNextPuzzle() {
    // When no puzzle is chosen, the method returns with the previous layout and scan list left as
    // they were. The walker is placed before BuildRoute because the route is laid from the start
    // cell, and UpdateExpected needs that route. The counters are zeroed only after ChooseAndLay
    // has read the previous puzzle's errors. playedLevel_ keeps the level at the puzzle's start
    // for its progress entry.
    VtrStopAllSounds();
    show_->ClearClueTexts();
    ChooseAndLay();
    if (!puzzle_.active) return;
    Walker& walker = *game_.GetWalker();
    walker.SetPosition(StartCell(puzzle_.record), puzzle_.record.facing & 3);
    BuildRoute();
    UpdateExpected();
    walker.DrawStandingView();
    ShowLayout();
    show_->ShowClueTexts(puzzle_);
    puzzle_.errors = puzzle_.attempts = puzzle_.hintShown = puzzle_.hintGiven = 0;
    puzzle_.rightPresses = puzzle_.hints = 0;
    if (progress::IRecorder* recorder = VtrProgress()) {
        recorder->PuzzleStarted();
        puzzleRecorded_ = true;
        playedLevel_ = SetInUse().level;
    }
    game_.ForgetSpokenDirection();
    game_.BuildScanList();
}

void GuidedWalk::ChooseAndLay() {
    ChoiceContext context;
    context.set = set_;
    context.level = SetInUse().level;
    context.previousClean = puzzle_.errors == 0;
    // With no previous record (index -1 or current_ empty), the previous layout counts as turning.
    context.previousLayout = SetInUse().index == -1 || !current_ ? kLayoutTurning : current_->layout;
    context.recentGoals = recentGoals_;
    const auto records = tables_.Set(set_);
    const NextPuzzle next = ChooseNext(records, SetInUse().index, context);
    if (next.choice == Choice::kNone) {
        puzzle_.active = false;
        TraceEvent("puzzle", {{"set", set_}, {"level", SetInUse().level}, {"choice", ChoiceName(next.choice)}});
        return;
    }
    // The set's index advances only when a puzzle is chosen; current_ and puzzle_.record then hold
    // copies of that record.
    SetInUse().index = next.index;
    current_ = records[static_cast<size_t>(next.index)];
    puzzle_.active = true;
    puzzle_.record = *current_;
    const WalkRecord& r = puzzle_.record;
    puzzle_.directions = tables_.Directions(r.puzzle);
    puzzle_.reward = tables_.PickReward(set_, r.goalKind, r.goalValue);
    const std::vector<int16_t> blockers = LayItems();
    TraceEvent("puzzle", {{"number", r.puzzle}, {"type", r.type}, {"kind", r.goalKind}, {"goal", r.goalValue},
                          {"goal_x", r.goalX}, {"goal_y", r.goalY}, {"x", r.startX}, {"y", r.startY},
                          {"facing", r.facing}, {"set", set_}, {"level", SetInUse().level},
                          {"layout", r.layout}, {"category", r.category},
                          {"blockers", std::span<const int16_t>(blockers)}, {"choice", ChoiceName(next.choice)}});
}

std::vector<int16_t> GuidedWalk::LayItems() {
    Walker& walker = *game_.GetWalker();
    const WalkRecord& r = puzzle_.record;
    walker.RemoveAllBlockers();
    walker.RemoveAllMarbles();
    auto& goals = recentGoals_;
    // Shifts the recent goals one place back and drops the oldest, then stores the new goal in
    // front: {5, 3, 7} becomes {7, 5, 3} and then {g, 5, 3}.
    std::rotate(goals.rbegin(), goals.rbegin() + 1, goals.rend());
    goals[0] = r.goalValue;
    const Cell goal{r.goalX, r.goalY};
    // A kind-0 goal is a marble of colour goalValue; any other kind gets colour 0 and goalValue +
    // 1 as the extra argument.
    if (r.goalKind == 0) walker.NewMarble(goal, r.goalValue);
    else walker.NewMarble(goal, 0, static_cast<int16_t>(r.goalValue + 1));
    std::vector<int16_t> blockers;
    if (r.blockersWanted) {
        for (Cell cell : tables_.BlockerPlaces(r.puzzle)) {
            // Only the blockers NewBlocker accepts are listed, as flat x, y pairs: cells (2,3) and
            // (4,1) give {2, 3, 4, 1}.
            if (walker.NewBlocker(cell)) blockers.insert(blockers.end(), {cell.x, cell.y});
        }
    }
    if (r.decoysWanted) {
        for (Cell cell : tables_.DecoyPlaces(r.puzzle)) {
            int16_t colour = VtrRandom(kDecoyColours);
            while (colour == r.goalValue) colour = VtrRandom(kDecoyColours);
            walker.NewMarble(cell, colour);
        }
    }
    // The walker's figure stays in front of the items in its view.
    walker.figure.ToFront();
    return blockers;
}

void GuidedWalk::BuildRoute() {
    Route& route = game_.GetWalker()->route;
    // The shown trail is cleared before the route is laid again.
    show_->ClearTrailIfShown();
    const WalkRecord& r = puzzle_.record;
    Kind().LayRoute(route, StartCell(r), r.facing & 3, puzzle_.directions);
}

void GuidedWalk::ShowLayout() {
    game_.ShowPanel(Layout());
    game_.LayOutButtons(Layout());
}

int16_t GuidedWalk::State() const { return puzzle_.Turning() ? kStateTurning : kStateCompass; }

const ButtonLayout& GuidedWalk::Layout() const { return LayoutFor(State()); }

const PuzzleKind& GuidedWalk::Kind() const { return PuzzleKindOf(puzzle_.record.type); }

// Recomputed from the route, the walker's current cell and the goal cell at each puzzle start and
// after each move that does not solve the puzzle.
void GuidedWalk::UpdateExpected() {
    const Walker& walker = *game_.GetWalker();
    puzzle_.expected = Kind().Expected(walker.route, walker.Position(), {puzzle_.record.goalX, puzzle_.record.goalY});
}

int16_t GuidedWalk::CursorButton() const {
    return Kind().StepButton(game_.GetWalker()->route);
}

// ---- The clue and the layout ----

void GuidedWalk::SpeakClue(bool resume, bool trail) {
    if (puzzle_.active) show_->SpeakClue(puzzle_, resume, trail);
}

void GuidedWalk::RepeatClue(bool trailRequest) {
    if (puzzle_.active) show_->RepeatClue(puzzle_, set_, trailRequest);
}

void GuidedWalk::EnableLayoutButtons() {
    for (int b : Layout().buttons) game_.Button(b)->EnableIn(State());
}

// ---- Presses ----

bool GuidedWalk::IsRight(int i) const {
    return Kind().IsRight(puzzle_, i, game_.GetWalker()->Facing(), CursorButton());
}

// The repeated button name is skipped on a puzzle's first attempt, and for a turn button in set A
// or at level 3 of set B.
bool GuidedWalk::SkipsRepeatedName(int i) const {
    const bool turn = i == kButtonTurnLeft || i == kButtonTurnRight;
    return puzzle_.attempts == 0 || (turn && (set_ == 0 || SetInUse().level == 3));
}

// A press is judged right or wrong before the walker moves. The wrong and refused paths end busy
// themselves and return before idle prompts restart. The trail is cleared only for a right press.
void GuidedWalk::Press(int i) {
    if (!puzzle_.active) return;
    VtrBeginBusy();
    VtrRemoveIdle(ActivityIdlePrompt);
    game_.PressFeedback(i, SkipsRepeatedName(i));
    if (!IsRight(i)) {
        WrongPress(i);
        return;
    }
    show_->ClearTrailIfShown();
    Walker& walker = *game_.GetWalker();
    if (!walker.Move(i)) {
        RefusedPress(i);
        return;
    }
    TracePress(i, true, false);
    ++puzzle_.rightPresses;
    MovedPress(i);
    WaitForAnimations();
    VtrStartIdle(WalkGame::kIdleUnits, ActivityIdlePrompt);
    VtrEndBusy();
}

// Busy ends before the counters and hint check, so the clue is repeated outside busy, after a
// 30-unit pause.
void GuidedWalk::WrongPress(int i) {
    TracePress(i, false, false);
    VtrWait(10);
    show_->ReplyToWrongPress(set_);
    WaitForAnimations();
    game_.Button(i)->Unhighlight();
    VtrEndBusy();
    ++puzzle_.errors;
    ++puzzle_.attempts;
    HintCheck();
    VtrWait(30);
    RepeatClue(false);
}

// The button was right but Move refused it, so the press still counts as one error and one
// attempt.
void GuidedWalk::RefusedPress(int i) {
    TracePress(i, true, true);
    ++puzzle_.errors;
    ++puzzle_.attempts;
    game_.GetWalker()->Bump(false);
    game_.Button(i)->Unhighlight();
    VtrWait(15);
    HintCheck();
    VtrWait(15);
    VtrEndBusy();
    RepeatClue(false);
}

// A forward move resets to the full layout and the attempts and hint, and so does a turn in set B
// at category 2 or below. Any other turn keeps a shown hint and applies it again for the new
// facing. A reached marble solves the puzzle before the route would advance.
void GuidedWalk::MovedPress(int i) {
    Walker& walker = *game_.GetWalker();
    WaitForAnimations();
    game_.Button(i)->Unhighlight();
    VtrWait(15);
    const bool turn = i == kButtonTurnLeft || i == kButtonTurnRight;
    if (!turn || (set_ == 1 && puzzle_.record.category <= 2)) {
        EnableLayoutButtons();
        VtrRefresh(0);
        puzzle_.hintShown = 0;
        puzzle_.attempts = 0;
        game_.BuildScanList();
    } else if (puzzle_.hintShown) {
        ApplyHint();
    }
    if (walker.OnMarble()) {
        Solve();
        return;
    }
    Kind().Advance(walker.route, puzzle_.record.category, i);
    UpdateExpected();
}

void GuidedWalk::Solve() {
    Walker& walker = *game_.GetWalker();
    game_.FidgetOff(true);
    const int16_t reward = puzzle_.reward;
    // The reward is preloaded from inside Collect through the callback, so it is ready when
    // PlayReward runs.
    walker.Collect(false, [this, reward] { show_->PreloadReward(reward); });
    VtrAnimSetSprite(game_.Sidekick(), kSidekickRewardSprite);
    show_->PlayReward(reward);
    VtrAnimSetSprite(game_.Sidekick(), kNoSprite);
    show_->Praise();
    game_.FidgetOn();
    // The level changes before the entry is recorded; the entry therefore uses playedLevel_.
    ChangeSetLevel();
    EndRecordedPuzzle(progress::Outcome::Solved);
    StartNextPuzzle();
    VtrRefresh(0);
    VtrWait(30);
    SpeakClue(false, false);
}

void GuidedWalk::ChangeSetLevel() {
    // A puzzle counts as clean only when it was solved with no errors.
    ChangeLevel(SetInUse().level, SetInUse().streak, puzzle_.errors == 0);
    TraceEvent("level", {{"set", set_}, {"level", SetInUse().level}, {"streak", SetInUse().streak}});
}

// ---- Hints ----

void GuidedWalk::HintCheck() {
    WaitForSounds();
    const Route& route = game_.GetWalker()->route;
    // In set A, the first hint comes on the second attempt. Once a hint has been given, it is
    // applied again on the first attempt after the attempts reset.
    if (set_ == 0) {
        if ((puzzle_.attempts == 2 && !puzzle_.hintGiven) || (puzzle_.attempts == 1 && puzzle_.hintGiven)) {
            puzzle_.hintGiven = puzzle_.hintShown = 1;
            ++puzzle_.hints;
            ApplyHint();
        }
        return;
    }
    // In set B, a hint is shown after more than 2 attempts while the route cursor is at its first
    // step (or the route is empty), and after more than 1 attempt otherwise.
    if (puzzle_.attempts == 2) puzzle_.hintGiven = 1;
    const bool atFirst = route.Empty() || route.CursorAtFirst();
    if ((atFirst && puzzle_.attempts > 2) || (!atFirst && puzzle_.attempts > 1)) {
        puzzle_.hintShown = 1;
        ++puzzle_.hints;
        // In a category-3 turning puzzle, the hint only disables forward.
        if (puzzle_.record.category == 3 && puzzle_.Turning()) {
            game_.Button(kButtonForward)->DisableIn(State());
            VtrRefresh(0);
            TraceHint();
        } else {
            ApplyHint();
        }
    }
}

void GuidedWalk::ApplyHint() {
    // Waits for the move to finish, so the facing and the blocked directions are read from the
    // walker's final cell.
    WaitForAnimations();
    const Walker& walker = *game_.GetWalker();
    HintFacts facts;
    facts.set = set_;
    facts.layout = puzzle_.record.layout;
    facts.category = puzzle_.record.category;
    facts.facing = walker.Facing();
    facts.expected = puzzle_.expected;
    facts.cursorButton = CursorButton();
    // blocked[d] is true when the walker cannot enter the neighbouring cell in direction d.
    for (int d = 0; d < 4; ++d) facts.blocked[static_cast<size_t>(d)] = !walker.CanEnter(walker.Next(d));
    const auto looks = Kind().Hint(facts);
    for (int b : Layout().buttons) {
        // A button whose look is neither enabled nor disabled keeps its current state.
        const Look look = looks[static_cast<size_t>(b)];
        if (look == Look::kEnabled) game_.Button(b)->EnableIn(State());
        if (look == Look::kDisabled) game_.Button(b)->DisableIn(State());
    }
    VtrRefresh(0);
    game_.BuildScanList();
    TraceHint();
}

// ---- The progress record ----

void GuidedWalk::EndRecordedPuzzle(progress::Outcome outcome) {
    progress::IRecorder* recorder = VtrProgress();
    // puzzleRecorded_ lets each started puzzle be written once, so ending it again (for example
    // Hide and then Leave) records nothing more.
    if (!puzzleRecorded_ || !recorder) return;
    puzzleRecorded_ = false;
    const WalkRecord& r = puzzle_.record;
    progress::PuzzleEntry entry;
    entry.set = set_;
    // A solved puzzle's level is the one it was played at, before the change.
    entry.level = playedLevel_;
    entry.layout = r.layout;
    entry.type = r.type;
    entry.category = r.category;
    entry.goalKind = r.goalKind;
    entry.goal = r.goalValue;
    entry.rightPresses = puzzle_.rightPresses;
    entry.wrongPresses = puzzle_.errors;
    entry.hints = puzzle_.hints;
    entry.outcome = outcome;
    recorder->PuzzleEnded(entry, CurrentStanding());
    // The outcome name is copied into a string so that TraceEvent gets a C string.
    const std::string name(progress::OutcomeName(outcome));
    TraceEvent("puzzle-end", {{"outcome", name.c_str()}, {"set", set_}, {"level", entry.level},
                              {"right", entry.rightPresses}, {"wrong", entry.wrongPresses}, {"hints", entry.hints}});
}

progress::Standing GuidedWalk::CurrentStanding() const {
    progress::Standing standing;
    for (size_t s = 0; s < standing.sets.size(); ++s) standing.sets[s] = {progress_[s].level, progress_[s].streak};
    standing.recentGoals = recentGoals_;
    return standing;
}

void GuidedWalk::TakeBackStanding() {
    progress::IRecorder* recorder = VtrProgress();
    // A remembered standing is taken back only when the recorder exists and VtrRememberLevel
    // returns true.
    if (!recorder || !VtrRememberLevel()) return;
    const std::optional<progress::Standing> standing = recorder->Recall();
    if (!standing) return;
    for (size_t s = 0; s < standing->sets.size(); ++s) {
        // Stored values are clamped, levels to 1..3 and streaks to -2..3: a stored level of 5
        // becomes 3. The recent goals are taken as stored.
        progress_[s].level = std::clamp<int16_t>(standing->sets[s].level, 1, 3);
        progress_[s].streak = std::clamp<int16_t>(standing->sets[s].streak, -2, 3);
    }
    recentGoals_ = standing->recentGoals;
    TraceEvent("remembered", {{"level_a", progress_[0].level}, {"level_b", progress_[1].level}});
}

// ---- Trace ----

void GuidedWalk::TracePress(int i, bool right, bool refused) const {
    const Walker& walker = *game_.GetWalker();
    TraceEvent("press", {{"button", i}, {"right", right}, {"refused", refused}, {"x", walker.x}, {"y", walker.y},
                         {"facing", walker.facing}});
}

void GuidedWalk::TraceHint() const {
    // Lists the buttons of the current layout that are enabled after the hint.
    std::vector<int16_t> enabled;
    for (int b : Layout().buttons) {
        if (game_.Button(b)->IsEnabled()) enabled.push_back(static_cast<int16_t>(b));
    }
    TraceEvent("hint", {{"enabled", std::span<const int16_t>(enabled)}});
}
