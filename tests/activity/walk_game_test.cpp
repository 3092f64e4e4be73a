// SPDX-License-Identifier: GPL-3.0-or-later
// The activity's module on a small test module: set-up of free walk, the switch
// between the walks, the help sound, the direction presses and what they trace,
// the arrow keys, the idle prompt and the exit button.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "activity/GuidedWalk.h"
#include "activity/ScanNames.h"
#include "activity/WalkGame.h"
#include "activity/Walker.h"
#include "engine/VtrEngine.h"
#include "platform/events/HeadlessEvents.h"
#include "platform/events/Keys.h"
#include "platform/Platform.h"
#include "sprites/scan/ScanTarget.h"
#include "sprites/scan/SwitchScan.h"
#include "sprites/core/VtrAnim.h"
#include "calls/VtrCalls.h"
#include "tests/activity/ActivityFixture.h"
#include "platform/clock/HeadlessClock.h"

namespace {

using acttest::ActivityRun;
using acttest::Field;

// Returns the middle of a hot spot's rectangle from acttest::kSpots, using integer halving. A
// number with no matching spot gives a default-constructed Point.
Point SpotCentre(int number) {
    for (const auto& spot : acttest::kSpots) {
        if (spot.number == number) return {(spot.rect.left + spot.rect.right) / 2, (spot.rect.top + spot.rect.bottom) / 2};
    }
    return {};
}

// The scanning list as (kind, animation or spot number, dx, spoken name).
struct ScanEntry {
    // Kind 3 marks an animation target and kind 4 a hot-spot target, as ScanList fills them. The
    // fields a kind does not use stay 0 or null, so the defaulted == compares whole entries.
    int kind;
    const void* anim;
    int spot;
    int dx;
    int name;
    friend bool operator==(const ScanEntry&, const ScanEntry&) = default;
};

// Walks the scanner's targets from First through Next until -1, so the list comes out in scan
// order. A target that is neither an animation nor a spot target adds nothing. The spot id is
// taken modulo 1000, so an id of 1002 gives spot 2.
std::vector<ScanEntry> ScanList(CVtrEngine& engine) {
    std::vector<ScanEntry> out;
    const auto& targets = engine.input.scanner->Targets();
    for (int i = targets.First(); i != -1; i = targets.Next(i)) {
        const CScanTarget* t = targets.At(i);
        if (auto* a = dynamic_cast<const CAnimScanTarget*>(t)) out.push_back({3, a->anim, 0, a->dx, t->nameSound});
        if (auto* s = dynamic_cast<const CSpotScanTarget*>(t))
            out.push_back({4, nullptr, s->spotId % 1000, s->dx, t->nameSound});
    }
    return out;
}

// No two marbles next to each other (or on one cell), none on the walker's cell.
void ExpectSpacedField(const Walker& walker) {
    // Scans the 8x8 grid for marbles and expects exactly eight. The pairwise check then fails any
    // two whose x and y both differ by at most 1, so diagonal neighbours such as (2,3) and (3,4)
    // count as next to each other.
    std::vector<Cell> cells;
    for (int16_t x = 0; x < 8; ++x) {
        for (int16_t y = 0; y < 8; ++y) {
            if (walker.field.MarbleAt({x, y})) cells.push_back({x, y});
        }
    }
    ASSERT_EQ(cells.size(), 8u);
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_FALSE(cells[i] == walker.Position());
        for (size_t j = i + 1; j < cells.size(); ++j) {
            EXPECT_FALSE(std::abs(cells[i].x - cells[j].x) <= 1 && std::abs(cells[i].y - cells[j].y) <= 1)
                << cells[i].x << "," << cells[i].y << " next to " << cells[j].x << "," << cells[j].y;
        }
    }
}

// Entering the activity starts in mode 0, which is free walk, at cell (4,4) facing north with
// guided set 0. Guided walk's two set buttons are hidden, and the first of them is already
// highlighted. The trace opens with "enter", then a "mode" line for free walk, and has one "lay"
// line per marble.
TEST(WalkGameSetUp, EnterOpensFreeWalkWithEightMarblesAndTheButtons) {
    ActivityRun run;
    WalkGame& game = run.Game();
    EXPECT_EQ(game.ModeIndex(), 0u);
    EXPECT_EQ(run.Guided().Set(), 0);
    EXPECT_EQ(game.GetWalker()->Position(), (Cell{4, 4}));
    EXPECT_EQ(game.GetWalker()->Facing(), kNorth);
    ExpectSpacedField(*game.GetWalker());
    for (int i = 0; i < DirectionButton::kCount; ++i) {
        EXPECT_TRUE(game.Button(i)->IsShown()) << i;
        EXPECT_TRUE(game.Button(i)->IsEnabled()) << i;
    }
    EXPECT_FALSE(run.Guided().SetButton(0).IsShown());
    EXPECT_TRUE(run.Guided().SetButton(0).IsHighlighted());
    EXPECT_FALSE(run.Guided().SetButton(1).IsShown());
    EXPECT_FALSE(run.Guided().SetButton(1).IsHighlighted());
    EXPECT_TRUE(game.ExitButton()->IsShown());
    // The activity's exit button replaces the back corner button.
    EXPECT_EQ(run.title->input.backButton.active, 0);

    auto lines = run.Trace();
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(Field(lines[0], "event"), "enter");
    EXPECT_EQ(Field(lines[1], "event"), "mode");
    EXPECT_EQ(Field(lines[1], "walk"), "free");
    EXPECT_EQ(run.Events("lay").size(), 8u);
}

// In free walk, hot spot 1 comes first. Then come turn left, forward and turn right with dx
// offsets 7, 0 and -7, then the compass arrows in the order 3, 0, 2, 1, and the exit last. The
// last number of each entry is the name sound said for it.
TEST(WalkGameSetUp, FreeWalkScansTheTurnsTheArrowsAndTheExitInItsOrder) {
    ActivityRun run;
    WalkGame& game = run.Game();
    auto anim = [&](int i) -> const void* { return game.Button(i)->Anim(); };
    std::vector<ScanEntry> expected = {
        {4, nullptr, 1, 0, 26},
        {3, anim(DirectionButton::kTurnLeft), 0, 7, 15},
        {3, anim(DirectionButton::kForward), 0, 0, 14},
        {3, anim(DirectionButton::kTurnRight), 0, -7, 16},
        {3, anim(3), 0, 0, 13},
        {3, anim(0), 0, 0, 10},
        {3, anim(2), 0, 0, 12},
        {3, anim(1), 0, 0, 11},
        {3, game.ExitButton()->Anim(), 0, 0, 19},
    };
    EXPECT_EQ(ScanList(*run.title), expected);
}

// All marbles are removed first, so the later check shows that a new field was laid rather than
// the old one kept.
TEST(WalkGameWalks, HotSpotOneTwiceReturnsToFreeWalkWithAFreshFieldOfEight) {
    ActivityRun run;
    WalkGame& game = run.Game();
    game.GetWalker()->RemoveAllMarbles();
    ASSERT_EQ(game.GetWalker()->MarbleCount(), 0);

    run.Click(SpotCentre(1));
    EXPECT_EQ(game.ModeIndex(), 1u);
    // Guided walk moves the scene base to 4840; going back to free walk returns it to 4000.
    EXPECT_EQ(run.title->display.sceneBase, 4840);
    EXPECT_TRUE(run.Guided().SetButton(0).IsShown());
    EXPECT_TRUE(run.Guided().SetButton(1).IsShown());
    // The guided list holds hot spots 1 and 2, CharacterB with dx 20, the exit, and the second set
    // button. The first set button is shown but is not a scan target.
    std::vector<ScanEntry> guidedList = {
        {4, nullptr, 1, 0, 29},
        {4, nullptr, 2, 0, 27},
        {3, game.CharacterB(), 0, 20, 28},
        {3, game.ExitButton()->Anim(), 0, 0, 19},
        {3, run.Guided().SetButton(1).Anim(), 0, 0, 18},
    };
    EXPECT_EQ(ScanList(*run.title), guidedList);

    const size_t laidBefore = run.Events("lay").size();
    run.Click(SpotCentre(1));
    EXPECT_EQ(game.ModeIndex(), 0u);
    EXPECT_EQ(run.title->display.sceneBase, 4000);
    EXPECT_FALSE(run.Guided().SetButton(0).IsShown());
    EXPECT_FALSE(run.Guided().SetButton(1).IsShown());
    ExpectSpacedField(*game.GetWalker());
    // Going back to free walk adds exactly eight "lay" lines on top of those already traced.
    EXPECT_EQ(run.Events("lay").size(), laidBefore + 8);
    auto modes = run.Events("mode");
    ASSERT_EQ(modes.size(), 3u);
    EXPECT_EQ(Field(modes[1], "walk"), "guided");
    EXPECT_EQ(Field(modes[2], "walk"), "free");
}

// For each of the three button states, the sorted scan-order indexes must equal the sorted shown
// buttons. adjacent_find on the sorted list rejects a button that is shown twice, and every index
// must lie between 0 and kCount-1.
TEST(ButtonLayouts, EachLayoutOffersTheScannerExactlyTheButtonsItShows) {
    for (int16_t state : {kStateFreeWalk, kStateCompass, kStateTurning}) {
        const ButtonLayout& layout = LayoutFor(state);
        EXPECT_EQ(layout.state, state);
        std::vector<int> shown(layout.buttons.begin(), layout.buttons.end());
        std::vector<int> scanned;
        for (const auto& place : layout.scanOrder) scanned.push_back(place.index);
        std::sort(shown.begin(), shown.end());
        std::sort(scanned.begin(), scanned.end());
        EXPECT_EQ(scanned, shown) << "layout " << state;
        EXPECT_EQ(std::adjacent_find(shown.begin(), shown.end()), shown.end()) << "layout " << state;
        for (int b : shown) EXPECT_TRUE(b >= 0 && b < DirectionButton::kCount) << "layout " << state;
    }
}

// A walk that only records what the game asks of it; it lays the buttons out as
// free walk does, so that they can be pressed.
class RecordingWalk final : public WalkMode {
public:
    // Logs each call the game makes into the caller's vector. It keeps references, so the game and
    // the log must outlive it.
    RecordingWalk(WalkGame& game, std::vector<std::string>& log) : game_(game), log_(log) {}
    const char* TraceName() const override { return "recording"; }
    // Hot spot 1 is named with 27 in the walk before this one, as the check after the first click
    // below shows.
    int16_t SwitchName() const override { return 27; }
    void Create() override { log_.push_back("create"); }
    void Start() override { log_.push_back("start"); }
    // Shows every direction button in the free-walk state, then refreshes and closes a busy
    // section with VtrEndBusy, so that the buttons can be clicked afterwards.
    void Show() override {
        log_.push_back("show");
        for (int i = 0; i < DirectionButton::kCount; ++i) game_.Button(i)->ShowIn(kStateFreeWalk);
        VtrRefresh(0);
        VtrEndBusy();
    }
    void Hide() override { log_.push_back("hide"); }
    void Interrupt() override { log_.push_back("interrupt"); }
    // Only logs the press and unhighlights the button. The walker is never asked to move, which
    // the test checks by its position and by the absence of "move" lines.
    void Press(int i) override {
        log_.push_back("press " + std::to_string(i));
        game_.Button(i)->Unhighlight();
    }
    void HotSpot(int number) override { log_.push_back("spot " + std::to_string(number)); }
    int16_t HelpSound() const override { return 21; }
    // Adds only the exit button, named with sound 19. The game puts hot spot 1 ahead of it, as the
    // two-entry list expected below shows.
    void AddScanTargets() override { AddNamedScanAnim(game_.ExitButton()->Anim(), 0, 0, 19); }

private:
    WalkGame& game_;
    std::vector<std::string>& log_;
};

// Adding a walk calls Create and then Start straight away. After that, hot spot 1 steps through
// mode indexes 0, 1, 2 and back to 0.
TEST(WalkGameModes, HotSpotOneCyclesThroughEveryWalkInTheOrderTheyWereAdded) {
    ActivityRun run;
    WalkGame& game = run.Game();
    std::vector<std::string> log;
    game.AddMode(std::make_unique<RecordingWalk>(game, log));
    EXPECT_EQ(log, (std::vector<std::string>{"create", "start"}));
    // Free walk's hot spot 1 still leads to guided walk, and guided walk's now to the new walk.
    run.Click(SpotCentre(1));
    ASSERT_EQ(game.ModeIndex(), 1u);
    EXPECT_EQ(ScanList(*run.title).front(), (ScanEntry{4, nullptr, 1, 0, 27}));
    run.Click(SpotCentre(1));
    ASSERT_EQ(game.ModeIndex(), 2u);
    EXPECT_EQ(log.back(), "show");
    // Guided walk took away what only it showed.
    EXPECT_FALSE(run.Guided().SetButton(0).IsShown());
    EXPECT_FALSE(run.Guided().SetButton(1).IsShown());
    EXPECT_EQ(ScanList(*run.title),
              (std::vector<ScanEntry>{{4, nullptr, 1, 0, 29}, {3, game.ExitButton()->Anim(), 0, 0, 19}}));

    // Its presses and hot spots are its own: the walker does not move.
    const Cell before = game.GetWalker()->Position();
    log.clear();
    run.ClickButton(0);
    run.Click(SpotCentre(2));
    // A button click and a hot-spot click each first interrupt the current walk and then hand it
    // the input, which gives these four log lines in this order.
    EXPECT_EQ(log, (std::vector<std::string>{"interrupt", "press 0", "interrupt", "spot 2"}));
    EXPECT_EQ(game.GetWalker()->Position(), before);
    EXPECT_TRUE(run.Events("move").empty());

    run.Click(SpotCentre(1));
    EXPECT_EQ(game.ModeIndex(), 0u);
    // Leaving the recording walk hides it. The mode trace then lists each walk's trace name once
    // for each time it was entered.
    EXPECT_EQ(log.back(), "hide");
    std::vector<std::string> walks;
    for (const auto& line : run.Events("mode")) walks.push_back(Field(line, "walk"));
    EXPECT_EQ(walks, (std::vector<std::string>{"free", "guided", "recording", "free"}));
}

struct HelpCase {
    // The name becomes the test's suffix; click says whether a click is injected while the help
    // sound plays.
    const char* name;
    bool click;
};

class HelpSound : public ::testing::TestWithParam<HelpCase> {};

// Hot spot 3 plays the help sound. In the click case, the tick hook injects a click at (300,20)
// once 300 ms have passed, but only while no input is pending, so one click is queued rather than
// one per tick. The sound then stops in under a second and the click stays queued. Uncut, the
// sound runs at least 2000 ms and no click is left.
TEST_P(HelpSound, PlaysToItsEndUnlessAClickCutsItShort) {
    ActivityRun run;
    auto& clock = *run.headless->clock;
    const uint32_t start = clock.Peek();
    if (GetParam().click) {
        acttest::TickHook() = [&] {
            if (clock.Peek() - start >= 300 && !run.headless->events->InputPending()) {
                run.headless->events->Click({300, 20});
            }
        };
    }
    run.Click(SpotCentre(3));
    const uint32_t took = clock.Peek() - start;
    // TickHook is shared across tests and this lambda refers to the test's locals, so it is
    // cleared before they go out of scope.
    acttest::TickHook() = nullptr;
    EXPECT_EQ(VtrIsPlaying(-1), 0);
    const bool clickPending =
        run.headless->events->Peek(platform::KindOf(platform::EventType::MouseDown)).has_value();
    if (GetParam().click) {
        // Stopped soon after the click, which waits for its own handling.
        EXPECT_LT(took, 1000u);
        EXPECT_TRUE(clickPending);
    } else {
        EXPECT_GE(took, 2000u);
        EXPECT_FALSE(clickPending);
    }
}

INSTANTIATE_TEST_SUITE_P(WalkGameHelp, HelpSound,
                         ::testing::Values(HelpCase{"Uncut", false}, HelpCase{"ClickStopsIt", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Starting at (4,4) facing north, three forward presses (button 4) reach y 5, 6 and 7. The fourth
// press is refused at y 7 and traced as a single "refused" line. The forward button ends up
// unhighlighted.
TEST(WalkGamePresses, ForwardWalksToTheLastRowAndIsThenRefusedOneTraceLineAPress) {
    ActivityRun run;
    for (int i = 0; i < 4; ++i) run.ClickButton(DirectionButton::kForward);
    auto moves = run.Events("move");
    auto refused = run.Events("refused");
    ASSERT_EQ(moves.size(), 3u);
    ASSERT_EQ(refused.size(), 1u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Field(moves[i], "button"), "4");
        EXPECT_EQ(Field(moves[i], "x"), "4");
        EXPECT_EQ(Field(moves[i], "y"), std::to_string(5 + i));
        EXPECT_EQ(Field(moves[i], "facing"), "0");
    }
    EXPECT_EQ(Field(refused[0], "y"), "7");
    EXPECT_EQ(run.Game().GetWalker()->Position(), (Cell{4, 7}));
    EXPECT_FALSE(run.Game().Button(DirectionButton::kForward)->IsHighlighted());
}

TEST(WalkGamePresses, StepOntoAMarbleCollectsIt) {
    ActivityRun run;
    Walker& walker = *run.Game().GetWalker();
    walker.RemoveAllMarbles();
    // Only two marbles are on the field, one directly ahead at (4,5) with colour 3. The step
    // collects it, leaving one marble, and traces its cell and colour.
    ASSERT_NE(walker.NewMarble({4, 5}, 3), nullptr);
    walker.NewMarble({0, 0}, 1);
    run.ClickButton(DirectionButton::kForward);
    EXPECT_EQ(walker.field.MarbleAt({4, 5}), nullptr);
    EXPECT_EQ(walker.MarbleCount(), 1);
    auto collected = run.Events("collect");
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(Field(collected[0], "x"), "4");
    EXPECT_EQ(Field(collected[0], "y"), "5");
    EXPECT_EQ(Field(collected[0], "colour"), "3");
}

// The arrow keys press the buttons of the layout on screen, exactly as clicks.
TEST(WalkGameKeys, ArrowsPressTheCompassArrowsInFreeWalk) {
    // In free walk, Up, Right, Down and Left press compass arrows 0, 1, 2 and 3 in turn. The
    // walker ends on (4,4) facing west.
    ActivityRun run;
    for (uint32_t key : {platform::vk::Up, platform::vk::Right, platform::vk::Down, platform::vk::Left}) run.Key(key);
    auto moves = run.Events("move");
    ASSERT_EQ(moves.size(), 4u);
    const char* buttons[] = {"0", "1", "2", "3"};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Field(moves[i], "button"), buttons[i]);
    EXPECT_EQ(run.Game().GetWalker()->Position(), (Cell{4, 4}));
    EXPECT_EQ(run.Game().GetWalker()->Facing(), kWest);
}

TEST(WalkGameKeys, ArrowsPressForwardAndTheTurnsWhenOnlyTheyAreShown) {
    // With the four compass arrows hidden, Down maps to no button (-1) and presses nothing. Up,
    // Left and Right press forward (4), turn left (5) and turn right (6). Only forward moves the
    // walker, so it ends at (4,5) still facing north.
    ActivityRun run;
    WalkGame& game = run.Game();
    for (int i = 0; i < 4; ++i) game.Button(i)->Hide();
    EXPECT_EQ(game.ButtonForKey(platform::vk::Down), -1);
    for (uint32_t key : {platform::vk::Up, platform::vk::Left, platform::vk::Right, platform::vk::Down}) run.Key(key);
    auto moves = run.Events("move");
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(Field(moves[0], "button"), "4");
    EXPECT_EQ(Field(moves[1], "button"), "5");
    EXPECT_EQ(Field(moves[2], "button"), "6");
    EXPECT_EQ(game.GetWalker()->Position(), (Cell{4, 5}));
    EXPECT_EQ(game.GetWalker()->Facing(), kNorth);
}

TEST(WalkGameKeys, IgnoredForAHiddenOrDisabledButtonAndDuringABusySection) {
    // Four key presses give a single move. Up on a disabled arrow is dropped, Up inside
    // VtrBeginBusy..VtrEndBusy is dropped, and Right with turn right hidden is dropped, none of
    // them with a "refused" line. Only Right with arrows 0 and 1 hidden reaches turn right (6).
    ActivityRun run;
    WalkGame& game = run.Game();
    game.Button(0)->DisableIn(kStateFreeWalk);
    run.Key(platform::vk::Up);
    game.Button(0)->EnableIn(kStateFreeWalk);
    VtrBeginBusy();
    run.Key(platform::vk::Up);
    VtrEndBusy();
    game.Button(0)->Hide();
    game.Button(1)->Hide();
    run.Key(platform::vk::Right);  // the turning layout now: turn right is shown
    game.Button(DirectionButton::kTurnRight)->Hide();
    run.Key(platform::vk::Right);
    auto moves = run.Events("move");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(Field(moves[0], "button"), "6");
    EXPECT_TRUE(run.Events("refused").empty());
}

TEST(WalkGameKeys, AKeyPressTracesWhatAClickOnItsButtonTraces) {
    // Cuts each line up to its first comma, which removes the "t" field. The key run and the click
    // run then compare on their event and fields only.
    auto withoutTime = [](std::vector<std::string> lines) {
        for (auto& line : lines) line.erase(0, line.find(','));
        return lines;
    };
    ActivityRun byKey;
    byKey.Key(platform::vk::Right);
    ActivityRun byClick;
    byClick.ClickButton(1);
    EXPECT_EQ(withoutTime(byKey.Events("move")), withoutTime(byClick.Events("move")));
    EXPECT_EQ(byKey.Events("move").size(), 1u);
}

// Thirty prompts in guided walk. No number may equal the one before it, and since last starts at
// "0", the first prompt may not be 0 either. Together the prompts must cover exactly 0 to 3.
TEST(WalkGameIdle, GuidedPromptsNeverRepeatTheLastNumber) {
    ActivityRun run;
    run.Click(SpotCentre(1));
    ASSERT_EQ(run.Game().ModeIndex(), 1u);
    for (int i = 0; i < 30; ++i) run.Game().IdlePrompt();
    auto prompts = run.Events("idle-prompt");
    ASSERT_EQ(prompts.size(), 30u);
    std::string last = "0";
    std::set<std::string> seen;
    for (const auto& line : prompts) {
        const std::string number = Field(line, "number");
        EXPECT_NE(number, last);
        seen.insert(number);
        last = number;
    }
    EXPECT_EQ(seen, (std::set<std::string>{"0", "1", "2", "3"}));
}

TEST(WalkGameExit, TheExitButtonHighlightsAndAsksTheEngineToGoBack) {
    ActivityRun run;
    WalkGame& game = run.Game();
    // Clicks the centre of the exit button's square at (9,437). The game highlights the button and
    // sets backRequested to 1 on the engine's input.
    run.Click({9 + acttest::kButtonSize / 2, 437 + acttest::kButtonSize / 2});
    EXPECT_TRUE(game.ExitButton()->IsHighlighted());
    EXPECT_EQ(run.title->input.backRequested, 1);
}

}  // namespace
