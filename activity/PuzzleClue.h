// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clue of a guided puzzle: character B says where to go (a go-to puzzle's goal,
// or a route's steps one by one, revealing the trail as it goes), the clue lines
// stand beside the characters, and the clue can be repeated as each set's rule says.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "activity/PuzzleState.h"
#include "calls/VtrCalls.h"
#include "content/SoundNames.h"

class RouteTrail;
class WalkGame;

// What the clue needs of the puzzle being played.
struct ClueFacts {
    int16_t type = kPuzzleGoTo;  // the record's type: its kind says the clue
    int16_t goalKind = 0;      // 0 a marble, else an object
    int16_t goalValue = 0;     // the marble's colour or the object's number
    std::span<const int16_t> directions;  // the route's spoken directions
};

// One clue line: string number of an 'IST' list, and where it stands.
struct ClueLine {
    int16_t list = 0;
    int16_t string = 0;
    VtrRect16 rect;
};

// The clue lines of a puzzle (at most three) and the places of the lines. A go-to
// puzzle's goal marble is also shown as a picture, in the first place, above its
// lines.
struct ClueLayout {
    static constexpr int kMaxLines = 3;
    static constexpr int16_t kNoPicture = -1;
    int count = 0;
    std::array<ClueLine, kMaxLines> lines{};
    int16_t pictureColour = kNoPicture;  // the goal marble's colour
    int16_t pictureX = 0, pictureY = 0;  // the picture's centre
};

// Lines as the puzzle's kind says them, in their places.
ClueLayout ClueLinesFor(const ClueFacts& facts);
// A go-to puzzle's lines: its goal's name and "go and find it".
void GoToClueLines(const ClueFacts& facts, ClueLayout& layout);
// A route puzzle's lines: its first three spoken steps.
void RouteClueLines(const ClueFacts& facts, ClueLayout& layout);

// The sound that names a go-to puzzle's goal.
int16_t GoalNameSound(const ClueFacts& facts);

class PuzzleClue {
public:
    static constexpr int16_t kGoToLeadIn = sounds::kLetsFind;
    static constexpr int16_t kResumeLeadIn = sounds::kKeepGoing;
    static constexpr int16_t kRouteClose = sounds::kOffYouGo;
    static constexpr int16_t kFirstMarbleName = sounds::kRedMarble;
    static constexpr int16_t kGoalList = 800;
    static constexpr int16_t kStepList = 801;

    PuzzleClue(WalkGame& game, RouteTrail& trail) : game(game), trail(trail) {}

    // Says the clue: a route from the cursor's cell when resuming, with its trail
    // when asked. A click ends it and puts the characters back.
    void Speak(const ClueFacts& facts, bool resume, bool withTrail);
    // Set A says the clue again from the start. Set B resumes from the walker's
    // place on the route, with the trail after the mistakes its rule counts or
    // when asked for.
    void Repeat(const ClueFacts& facts, int16_t set, bool trailRequest, int16_t attempts);
    void ShowTexts(const ClueFacts& facts);
    void ClearTexts();

    // The speech of each kind; each answers true when it was cut short. A go-to
    // clue names the goal; a route clue says its steps (from the cursor's cell when
    // resuming), revealing the trail as it goes when asked.
    bool SpeakGoTo(const ClueFacts& facts);
    bool SpeakRoute(const ClueFacts& facts, bool resume, bool withTrail);

private:
    bool SpeakResumeLeadIn(bool withTrail);
    bool SpeakStep(int16_t sound, bool withTrail);
    bool SayB(int16_t sound, bool interruptible = true);
    // Queues on character B the signals its partners' scripts wait for.
    void SignalPartners(std::initializer_list<uint32_t> signals);
    void Interrupted();
    void Finished();

    WalkGame& game;
    RouteTrail& trail;
    // What character B began to say of this clue.
    std::vector<int16_t> spoken;
};
