// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What character B says after a solved puzzle (praise, with the characters' little
// celebrations) and after a wrong press (a kind reply). Each rotates so that the
// same words never come twice in a row.

#include <cstdint>

#include "content/SoundNames.h"

class WalkGame;

// The next praise (0..5) after the last one, given a random draw 0..4: never the last.
int16_t NextPraise(int16_t lastPraise, int16_t draw);
// The next reply to a wrong press after the last one: set A alternates its two
// replies; set B, given a random draw 0..1, picks one of its three other than the last.
int16_t NextWrongReply(int16_t set, int16_t lastReply, int16_t draw);

class PraiseReplies {
public:
    static constexpr int16_t kFirstPraise = sounds::kFirstPraise;
    static constexpr int16_t kPraiseCount = 6;
    static constexpr int16_t kFirstReplyA = sounds::kFirstReplyA;
    static constexpr int16_t kFirstReplyB = sounds::kFirstReplyB;
    static constexpr int16_t kRepliesA = 2;
    static constexpr int16_t kRepliesB = 3;

    explicit PraiseReplies(WalkGame& game) : game_(game) {}

    // Praise for a solved puzzle, the characters cheering along.
    void Praise();
    // A reply to a wrong press, as set s says it.
    void ReplyToWrongPress(int16_t set);

    // What was said last (0 before anything).
    int16_t lastPraise = 0;
    int16_t lastWrongReply = 0;

private:
    WalkGame& game_;
};
