// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/scan/SwitchTiming.h"

bool SwitchTiming::Down(int which, uint32_t now) {
    if (!Valid(which)) return false;
    Hold& hold = holds_[static_cast<std::size_t>(which - 1)];
    // Without an acceptance time every press counts as it comes, repeats of a held
    // key included, as before these settings.
    if (times_.acceptAfterMs == 0) {
        hold = {true, true, now};
        return Counts(now);
    }
    // A key held down repeats its press: the hold goes on.
    if (hold.down) return false;
    hold = {true, false, now};
    return false;
}

bool SwitchTiming::Holding() const {
    if (times_.acceptAfterMs == 0) return false;
    for (const Hold& hold : holds_) {
        if (hold.down && !hold.done) return true;
    }
    return false;
}

void SwitchTiming::Up(int which) {
    if (Valid(which)) holds_[static_cast<std::size_t>(which - 1)] = {};
}

int SwitchTiming::Due(uint32_t now) {
    if (times_.acceptAfterMs == 0) return 0;
    for (std::size_t i = 0; i < holds_.size(); ++i) {
        Hold& hold = holds_[i];
        if (!hold.down || hold.done || now - hold.since < times_.acceptAfterMs) continue;
        hold.done = true;
        if (Counts(now)) return static_cast<int>(i + 1);
    }
    return 0;
}

void SwitchTiming::ActionEnded(uint32_t now) {
    if (anyCounted_) countedAt_ = now;
}

void SwitchTiming::Reset() { holds_ = {}; }

bool SwitchTiming::Counts(uint32_t now) {
    if (anyCounted_ && times_.ignoreForMs != 0 && now - countedAt_ < times_.ignoreForMs) return false;
    anyCounted_ = true;
    countedAt_ = now;
    return true;
}
