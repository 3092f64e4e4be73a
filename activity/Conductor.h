// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The walker's conductor: an animation without a picture whose program plays the
// sounds of a turn, a step or a bump and sends the signals on which the view's
// layers (1), the marker (2), the compass (3), the turn indicator (4), the bump
// picture (5) and the in-view figure (6) wait, 10 ticks apart per frame.

#include <cstdint>

#include "calls/VtrCalls.h"
#include "content/SoundNames.h"

class Conductor {
public:
    static constexpr int16_t kStepSound = sounds::kStep;
    static constexpr int16_t kQuarterTurnSound = sounds::kQuarterTurn;
    static constexpr int16_t kHalfTurnSound = sounds::kHalfTurn;
    static constexpr int16_t kBumpSound = sounds::kBump;
    static constexpr int16_t kBumpLaughSound = sounds::kBumpLaugh;
    static constexpr int kFrameTicks = 10;

    Conductor();
    ~Conductor();
    Conductor(const Conductor&) = delete;
    Conductor& operator=(const Conductor&) = delete;

    // Four frames of a quarter or half turn.
    void QueueTurn(bool half);
    // Three frames of a step.
    void QueueStep();
    // The bump: the bump picture on signal 5, the figure on signal 6.
    void QueueBump();
    // Ends whatever it is running.
    void Stop();

    CVtrAnim* anim = nullptr;

private:
    void Add(int16_t opcode, uint32_t operand = 0);
};
