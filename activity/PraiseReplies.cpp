// SPDX-License-Identifier: GPL-3.0-or-later
#include "activity/PraiseReplies.h"

#include "activity/Speaking.h"
#include "activity/Waits.h"
#include "activity/WalkGame.h"
#include "activity/WalkTrace.h"
#include "calls/VtrCalls.h"

namespace {

constexpr int16_t kFirstScriptA = 920;
constexpr int16_t kFirstScriptB = 930;

int16_t Wrap(int value, int16_t count) {
    // A negative remainder is folded back into 0..count-1. For example, Wrap(-1, 6) gives 5.
    const int r = value % count;
    return static_cast<int16_t>(r < 0 ? r + count : r);
}

void SayB(const WalkGame& game, int sound) { Say(game.CharacterB(), static_cast<int16_t>(sound), false); }

// Waits one frame at a time for as long as the sidekick's animation status reads 0.
void WaitForSidekick(CVtrAnim* sidekick) {
    while (VtrAnimStatus(sidekick) == 0) VtrWait(1);
}

}  // namespace

int16_t NextPraise(int16_t lastPraise, int16_t draw) {
    // Adding 1 plus a draw of 0..4 steps 1 to 5 ahead modulo 6, never 0, so the last praise is
    // never repeated. For example, last 4 and draw 3 give (4 + 1 + 3) % 6 = 2.
    return Wrap(lastPraise + 1 + draw, PraiseReplies::kPraiseCount);
}

int16_t NextWrongReply(int16_t set, int16_t lastReply, int16_t draw) {
    if (set == 0) return Wrap(lastReply + 1, PraiseReplies::kRepliesA);
    // For set B, a draw of 0..1 steps 1 or 2 ahead modulo 3, landing on either of the other two
    // replies. Set A just alternates 0 and 1.
    return Wrap(lastReply + 1 + draw, PraiseReplies::kRepliesB);
}

void PraiseReplies::Praise() {
    const int16_t i = NextPraise(lastPraise, VtrRandom(5));
    lastPraise = i;
    TraceEvent("praise", {{"number", i}});
    WaitForSidekick(game_.Sidekick());
    switch (i) {
        // Praise 0 runs both characters' first scripts and waits for them to finish before B
        // speaks.
        case 0:
            VtrAnimScript(game_.CharacterB(), kFirstScriptB);
            VtrAnimScript(game_.CharacterA(), kFirstScriptA);
            WaitForAnimations();
            SayB(game_, kFirstPraise);
            break;
        case 2:
        case 4:
        case 5:
            // Praises 2, 4 and 5 use the scripts at the first script plus i: A's plays while B
            // speaks, and B's plays after the sound ends.
            VtrAnimScript(game_.CharacterA(), static_cast<int16_t>(kFirstScriptA + i));
            SayB(game_, kFirstPraise + i);
            WaitForSounds();
            VtrAnimScript(game_.CharacterB(), static_cast<int16_t>(kFirstScriptB + i));
            WaitForAnimations();
            break;
        // Praises 1 and 3 are spoken with no script.
        default:
            SayB(game_, kFirstPraise + i);
            break;
    }
}

void PraiseReplies::ReplyToWrongPress(int16_t set) {
    // Set A's reply ignores the draw, so no random number is taken for it.
    const int16_t draw = set == 0 ? 0 : VtrRandom(2);
    const int16_t i = NextWrongReply(set, lastWrongReply, draw);
    lastWrongReply = i;
    SayB(game_, (set == 0 ? kFirstReplyA : kFirstReplyB) + i);
}
