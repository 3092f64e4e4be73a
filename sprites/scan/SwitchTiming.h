// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When a switch press counts, as the scanning settings of communication aids have it:
//   - "accept a press after": a press counts only once the switch has been held
//     that long, so a brush against the switch does nothing; with 0 it counts as
//     the switch goes down, as it always has;
//   - "ignore presses for": a press that would count this soon after the last one
//     that counted, or after the end of what that press started (a step of the
//     walker, a spoken reply), does nothing: a tremor's second press.
// There are two switches (1 and 2); each is held or not. Pure logic on the time
// it is given: the scanner asks at every switch event and frame step.

#include <array>
#include <cstddef>
#include <cstdint>

struct SwitchTimes {
    uint32_t acceptAfterMs = 0;
    uint32_t ignoreForMs = 0;
    bool operator==(const SwitchTimes&) const = default;
};

class SwitchTiming {
public:
    void Set(SwitchTimes times) { times_ = times; }
    const SwitchTimes& Times() const { return times_; }

    // Whether presses depend on time at all: without either time every press counts
    // as it comes and nobody needs to read the clock.
    bool Timed() const { return times_.acceptAfterMs != 0 || times_.ignoreForMs != 0; }
    // A switch is held that has not yet counted: Due has something to say.
    bool Holding() const;
    // Switch `which` (1 or 2) went down at now: true when the press counts at once.
    bool Down(int which, uint32_t now);
    // It came up: a hold too short to count ends here.
    void Up(int which);
    // A switch held long enough by now: its number, once per hold; 0 when none.
    int Due(uint32_t now);
    // What the last press that counted started has ended at now: the ignore time
    // runs from here again.
    void ActionEnded(uint32_t now);
    // Everything held is let go (scanning stopped, a dialog took the input).
    void Reset();

private:
    struct Hold {
        bool down = false;
        bool done = false;  // counted, or ignored: this hold says nothing more
        uint32_t since = 0;
    };
    // A press that would count now: true when it is outside the ignore time (and
    // it is then the last that counted).
    bool Counts(uint32_t now);
    static bool Valid(int which) { return which == 1 || which == 2; }

    SwitchTimes times_;
    std::array<Hold, 2> holds_{};
    bool anyCounted_ = false;
    uint32_t countedAt_ = 0;
};

// The scanning settings an adult chooses beyond the scan rate and progression.
struct ScanSettings {
    // The first switch moves the highlight one step, the second chooses; no timing.
    bool twoSwitches = false;
    SwitchTimes times;
    // The first target of each pass held for twice the scan interval.
    bool firstChoiceWait = false;
    // Passes without a press after which the scan stops (0: never).
    int stopAfterPasses = 0;
    // A thick two-colour border around the highlight's own shape.
    bool largeHighlight = false;
    bool operator==(const ScanSettings&) const = default;
};
