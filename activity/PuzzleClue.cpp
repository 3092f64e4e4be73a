// SPDX-License-Identifier: GPL-3.0-or-later
#include "activity/PuzzleClue.h"

#include "activity/ActivityModule.h"
#include "activity/PuzzleKind.h"
#include "activity/RouteTrail.h"
#include "activity/Speaking.h"
#include "activity/Waits.h"
#include "activity/WalkGame.h"
#include "activity/WalkTrace.h"
#include "activity/Walker.h"
#include "sprites/core/AnimInstr.h"
#include "content/SoundNames.h"
#include "titledata/Goals.h"

namespace {

// Scripts and pictures of the clue.
constexpr int16_t kSidekickClueScript = 801;
constexpr int16_t kCharacterAClueScript = 802;
constexpr int16_t kCharacterARouteScript = 803;
constexpr int16_t kCharacterARouteSprite = 825;
constexpr int16_t kCharacterARouteX = 485, kCharacterARouteY = 397;
// Signals the characters' clue scripts wait for.
constexpr uint32_t kSignalClueEnd = 32, kSignalClueEndA = 33, kSignalFirstStep = 34;

// Spoken route steps and the clue line each shows ('IST' 801).
constexpr int16_t kFirstStep = sounds::kNorthOne;
constexpr int16_t kLastWalkingStep = sounds::kForwardFour;
constexpr int16_t kTurnRight = sounds::kTurnRight, kTurnLeft = sounds::kTurnLeft;
constexpr int16_t kThenTurnRight = sounds::kThenTurnRight, kThenTurnLeft = sounds::kThenTurnLeft;
constexpr int16_t kGoLine = clues::kGoAndFindIt;

// Goal objects and the line that names each ('IST' 800).
struct ObjectLine {
    int16_t object;
    int16_t string;
};
constexpr ObjectLine kObjectLines[] = {
    {titledata::kGoalTeddy, clues::kTeddyBear},
    {titledata::kGoalKite, clues::kKite},
    {titledata::kGoalDrum, clues::kDrum},
    {titledata::kGoalDuck, clues::kDuck}};

// Line places (x 100 to 240) for one, two and three lines.
constexpr int16_t kLineLeft = 100, kLineRight = 240, kLineHeight = 20;
// Rows are indexed by how many places are used (1..3) and columns by the place within them. Unused
// entries are 0.
constexpr int16_t kLineTops[3][3] = {{358, 0, 0}, {345, 373, 0}, {335, 361, 387}};

VtrRect16 LineRect(int lines, int k) {
    // lines must be 1..3. Each line is 20 high; for example, LineRect(2, 1) spans 373 to 393.
    const int16_t top = kLineTops[lines - 1][k];
    return {kLineLeft, top, kLineRight, static_cast<int16_t>(top + kLineHeight)};
}

// The 'IST' 801 string of a spoken route step, or 0 when the sound is no step.
// Steps are listed in the order of their sounds, from the first step's line on.
int16_t StepString(int16_t sound) {
    // A "then" turn shows the same line as the plain turn.
    if (sound == kThenTurnRight) return clues::kTurnRight;
    if (sound == kThenTurnLeft) return clues::kTurnLeft;
    if (sound == kTurnRight) return clues::kTurnRight;
    if (sound == kTurnLeft) return clues::kTurnLeft;
    // Walking steps map by their offset from the first step; for example, the sound kFirstStep + 5
    // gives the line kNorthOneStep + 5.
    if (sound >= kFirstStep && sound <= kLastWalkingStep) return static_cast<int16_t>(clues::kNorthOneStep + sound - kFirstStep);
    return 0;
}

int16_t GoalString(const ClueFacts& facts) {
    // The marbles' lines are in the order of their colours.
    if (facts.goalKind == 0) return static_cast<int16_t>(clues::kRedMarble + facts.goalValue);
    for (const ObjectLine& line : kObjectLines) {
        if (line.object == facts.goalValue) return line.string;
    }
    // An object missing from kObjectLines gives 0, and GoToClueLines then places no goal line.
    return 0;
}

void Place(ClueLayout& layout, int16_t list, int16_t string) {
    // Lines beyond kMaxLines are dropped, so the fixed array never overflows.
    if (layout.count == ClueLayout::kMaxLines) return;
    layout.lines[static_cast<size_t>(layout.count)] = {list, string, {}};
    ++layout.count;
}

}  // namespace

void GoToClueLines(const ClueFacts& facts, ClueLayout& layout) {
    // Only a marble goal sets a picture, in its colour. ClueLinesFor then gives the picture the
    // top place.
    if (facts.goalKind == 0) layout.pictureColour = facts.goalValue;
    const int16_t goal = GoalString(facts);
    if (goal) Place(layout, PuzzleClue::kGoalList, goal);
    // The go line is always placed, after the goal line when there is one.
    Place(layout, PuzzleClue::kGoalList, kGoLine);
}

void RouteClueLines(const ClueFacts& facts, ClueLayout& layout) {
    for (int16_t sound : facts.directions) {
        const int16_t string = StepString(sound);
        // Sounds that are no step (StepString gives 0) add no line.
        if (string) Place(layout, PuzzleClue::kStepList, string);
    }
}

ClueLayout ClueLinesFor(const ClueFacts& facts) {
    ClueLayout layout;
    // The kind chosen by the puzzle's type fills in the lines and the picture colour.
    PuzzleKindOf(facts.type).ClueLines(facts, layout);
    // A picture takes the first of the places; lines beyond the count keep the
    // three-line places (and show nothing).
    const int first = layout.pictureColour == ClueLayout::kNoPicture ? 0 : 1;
    // With a picture, one fewer line fits, so the lines past that are cut.
    if (layout.count + first > ClueLayout::kMaxLines) layout.count = ClueLayout::kMaxLines - first;
    const int places = layout.count + first;
    for (int k = 0; k < ClueLayout::kMaxLines; ++k) {
        // For example, a picture with one line gives 2 places: the picture takes the place at top
        // 345 and the line the one at 373.
        layout.lines[static_cast<size_t>(k)].rect = k < layout.count ? LineRect(places, k + first) : LineRect(3, k);
    }
    if (first) {
        const VtrRect16 place = LineRect(places, 0);
        // The picture is centred in its place. With two places this is x (100 + 240) / 2 = 170 and
        // y (345 + 365) / 2 = 355.
        layout.pictureX = static_cast<int16_t>((place.left + place.right) / 2);
        layout.pictureY = static_cast<int16_t>((place.top + place.bottom) / 2);
    }
    return layout;
}

int16_t GoalNameSound(const ClueFacts& facts) {
    // A marble's name sound is offset from the first marble name by its colour. An object's goal
    // value is used as its name sound.
    if (facts.goalKind == 0) return static_cast<int16_t>(PuzzleClue::kFirstMarbleName + facts.goalValue);
    return facts.goalValue;
}

// ---- Clue lines ----

void PuzzleClue::ShowTexts(const ClueFacts& facts) {
    const ClueLayout layout = ClueLinesFor(facts);
    for (int k = 0; k < ClueLayout::kMaxLines; ++k) {
        const ClueLine& line = layout.lines[static_cast<size_t>(k)];
        // Every text is rewritten: lines past the count get empty words, which clears anything an
        // earlier clue left there.
        CText* text = game.Lines()[static_cast<size_t>(k)];
        std::string words;
        if (k < layout.count) VtrGetListString(&words, line.list, line.string);
        VtrMoveText(text, &line.rect);
        VtrSetText(text, words.c_str());
    }
    game.ShowBoardPicture(layout.pictureColour, layout.pictureX, layout.pictureY);
}

void PuzzleClue::ClearTexts() {
    game.ClearLines();
}

// ---- Speaking ----

void PuzzleClue::Speak(const ClueFacts& facts, bool resume, bool withTrail) {
    // Sounds still playing are stopped and the idle prompt removed, so neither breaks into the
    // clue. Interrupted and Finished start the idle again.
    VtrStopAllSounds();
    VtrRemoveIdle(ActivityIdlePrompt);
    // spoken gathers every sound SayB says, for the trace below.
    spoken.clear();
    // The kind's Speak answers whether a click cut the clue short, and that choice decides between
    // Interrupted and Finished.
    const bool cut = PuzzleKindOf(facts.type).Speak(*this, facts, resume, withTrail);
    TraceEvent("clue", {{"sounds", std::span<const int16_t>(spoken)}});
    if (cut) Interrupted();
    else Finished();
}

bool PuzzleClue::SayB(int16_t sound, bool interruptible) {
    spoken.push_back(sound);
    return Say(game.CharacterB(), sound, interruptible);
}

void PuzzleClue::SignalPartners(std::initializer_list<uint32_t> signals) {
    // B's animation gets a sound wait ahead of the signals, so the signals follow the step just
    // spoken.
    VtrAnimWaitSound(game.CharacterB(), 0);
    for (uint32_t signal : signals) VtrAnimInstr(game.CharacterB(), AI_SIGNAL, signal);
}

bool PuzzleClue::SpeakGoTo(const ClueFacts& facts) {
    const int16_t name = GoalNameSound(facts);
    VtrAnimScript(game.Sidekick(), kSidekickClueScript);
    VtrAnimScript(game.CharacterA(), kCharacterAClueScript);
    // The goal's name is preloaded while the lead-in plays, so it can follow without a gap.
    VtrPreloadSound(name);
    // SayB answers true when the sound was cut, and the clue then stops at once.
    if (SayB(kGoToLeadIn)) return true;
    VtrAnimWaitSound(game.CharacterB(), 0);
    VtrWait(10);
    // Both clue-end signals go to B's animation before the goal is named.
    VtrAnimInstr(game.CharacterB(), AI_SIGNAL, kSignalClueEnd);
    VtrAnimInstr(game.CharacterB(), AI_SIGNAL, kSignalClueEndA);
    return SayB(name);
}

bool PuzzleClue::SpeakRoute(const ClueFacts& facts, bool resume, bool withTrail) {
    // The trail is laid out only when it will be shown. Reveal and ShowWhole below draw on it.
    if (withTrail) trail.LayOut();
    VtrAnimShowAt(game.CharacterA(), kCharacterARouteSprite, kCharacterARouteX, kCharacterARouteY);
    VtrAnimScript(game.CharacterA(), kCharacterARouteScript);
    VtrAnimScript(game.CharacterA(), kCharacterAClueScript);
    VtrAnimScript(game.Sidekick(), kSidekickClueScript);
    // A resumed clue first says its lead-in, and a cut there ends the clue.
    if (resume && SpeakResumeLeadIn(withTrail)) return true;
    bool first = true;
    for (int16_t sound : facts.directions) {
        if (SpeakStep(sound, withTrail)) return true;
        // The first-step signal is sent only once, after the first step spoken.
        if (first) SignalPartners({kSignalFirstStep});
        first = false;
    }
    SignalPartners({kSignalClueEnd, kSignalClueEndA});
    return SayB(kRouteClose);
}

bool PuzzleClue::SpeakResumeLeadIn(bool withTrail) {
    // When the lead-in is cut, the whole trail is shown if asked for. Otherwise the cursor cell
    // flashes before the steps.
    if (SayB(kResumeLeadIn)) {
        if (withTrail) {
            VtrWait(10);
            trail.ShowWhole();
            VtrWait(10);
        }
        return true;
    }
    VtrWait(10);
    trail.FlashCursorCell();
    VtrWait(10);
    return false;
}

bool PuzzleClue::SpeakStep(int16_t sound, bool withTrail) {
    bool cut = SayB(sound);
    if (!cut && withTrail && sound >= kFirstStep && sound <= kLastWalkingStep) {
        VtrWait(10);
        // (sound - kFirstStep) % 4 + 1 gives a count of 1..4 footprints to reveal; for example,
        // the sound kFirstStep + 6 reveals 3.
        trail.Reveal((sound - kFirstStep) % 4 + 1);
        // The footprints appear one by one; a click meanwhile ends the clue.
        while (!cut && (VtrAnimStatus(VtrAllAnims()) == 0 || VtrIsPlaying(-1))) {
            cut = VtrPeekClick(0) != 0;
            if (!cut) VtrWait(1);
        }
    }
    if (cut) {
        // A cut clue leaves the whole trail on view rather than only the part revealed so far.
        if (withTrail) trail.ShowWhole();
        return true;
    }
    VtrWait(10);
    return false;
}

void PuzzleClue::Interrupted() {
    // After a cut the characters go back at once, without waiting for sounds.
    game.PutCharactersBack();
    VtrStartIdle(WalkGame::kIdleUnits, ActivityIdlePrompt);
}

void PuzzleClue::Finished() {
    // A finished clue waits for its last sound and flushes clicks made meanwhile, so they are not
    // taken as presses.
    WaitForSounds();
    VtrFlushInput();
    VtrStartIdle(WalkGame::kIdleUnits, ActivityIdlePrompt);
    game.NoteClick();
}

// ---- Repeating ----

void PuzzleClue::Repeat(const ClueFacts& facts, int16_t set, bool trailRequest, int16_t attempts) {
    // Set A always repeats the clue from its start, with no trail and no resume.
    if (set == 0) {
        Speak(facts, false, false);
        return;
    }
    // Any trail already shown is cleared first, since Speak lays it out again when it is wanted.
    trail.ClearIfShown();
    const Route& route = game.GetWalker()->route;
    // A go-to puzzle has no route: it counts as standing at the start.
    const bool atStart = route.Empty() || route.CursorAtFirst();
    // At the start the trail comes only when attempts exceeds 1. Away from the start it comes on
    // request or once attempts exceeds 0. For example, away from the start with 0 attempts and no
    // request, there is no trail.
    const bool withTrail = atStart ? attempts > 1 : (trailRequest || attempts > 0);
    // The clue resumes with its lead-in only when the walker has left the start of the route.
    Speak(facts, !atStart, withTrail);
}
