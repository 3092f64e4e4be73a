// SPDX-License-Identifier: GPL-3.0-or-later
#include "activity/Conductor.h"

#include "sprites/core/AnimInstr.h"

#include "activity/Signals.h"

namespace {
// 0xFFFF reads as a 16-bit -1, which stops every voice; kOwnSound stops only the conductor's own
// sound.
constexpr uint32_t kAllVoices = 0xFFFF;  // AI_STOP_SOUND -1
constexpr uint32_t kOwnSound = 0;
}  // namespace

// Sprite 2 is the blank sprite, so the conductor draws nothing.
Conductor::Conductor() { anim = VtrCreateAnim(0, 0, 2); }

Conductor::~Conductor() { VtrDeleteAnim(anim); }

void Conductor::Add(int16_t opcode, uint32_t operand) { VtrAnimInstr(anim, opcode, operand); }

// After three zero waits, the turn stops all voices and signals the indicator. Two sound plays
// follow, each with two frames; each frame signals the view, the compass and the marker, then
// waits 10 ticks. That makes four view signals, one for each of the four frames that
// FirstPersonView queues for a turn.
void Conductor::QueueTurn(bool half) {
    const int16_t sound = half ? kHalfTurnSound : kQuarterTurnSound;
    for (int k = 0; k < 3; ++k) Add(AI_WAIT, 0);
    Add(AI_STOP_SOUND, kAllVoices);
    Add(AI_SIGNAL, kIndicatorSignal);
    for (int pair = 0; pair < 2; ++pair) {
        Add(AI_PLAY_SOUND, static_cast<uint32_t>(sound));
        for (int k = 0; k < 2; ++k) {
            Add(AI_SIGNAL, kViewSignal);
            Add(AI_SIGNAL, kCompassSignal);
            Add(AI_WAIT, 0);
            Add(AI_SIGNAL, kMarkerSignal);
            Add(AI_WAIT, kFrameTicks);
        }
    }
    Add(AI_STOP_SOUND, kOwnSound);
    Add(AI_SIGNAL, kIndicatorSignal);
}

// The step sound starts once and is queued on a channel three times. Then come three frames,
// matching the three step frames of the view.
void Conductor::QueueStep() {
    for (int k = 0; k < 3; ++k) Add(AI_WAIT, 0);
    Add(AI_PLAY_SOUND, static_cast<uint32_t>(kStepSound));
    for (int k = 0; k < 3; ++k) Add(AI_PLAY_ON_CHANNEL, static_cast<uint32_t>(kStepSound));
    for (int k = 0; k < 3; ++k) {
        Add(AI_SIGNAL, kViewSignal);
        Add(AI_SIGNAL, kMarkerSignal);
        Add(AI_SIGNAL, kCompassSignal);
        Add(AI_WAIT, kFrameTicks);
    }
    Add(AI_STOP_SOUND, kOwnSound);
}

// The figure gets signal 6 three times and the picture gets signal 5 four times. Each
// AI_WAIT_SOUND waits for the conductor's own sound, so the laugh starts only after the bump sound
// has ended.
void Conductor::QueueBump() {
    Add(AI_WAIT, 0);
    Add(AI_WAIT, 0);
    Add(AI_SIGNAL, kBumpPictureSignal);
    Add(AI_SIGNAL, kBumpFigureSignal);
    Add(AI_WAIT, 5);
    Add(AI_PLAY_SOUND, static_cast<uint32_t>(kBumpSound));
    Add(AI_SIGNAL, kBumpPictureSignal);
    Add(AI_SIGNAL, kBumpFigureSignal);
    Add(AI_WAIT, 10);
    Add(AI_SIGNAL, kBumpFigureSignal);
    Add(AI_WAIT_SOUND, kOwnSound);
    Add(AI_WAIT, 25);
    Add(AI_PLAY_SOUND, static_cast<uint32_t>(kBumpLaughSound));
    Add(AI_WAIT_SOUND, kOwnSound);
    Add(AI_SIGNAL, kBumpPictureSignal);
    Add(AI_WAIT, 5);
    Add(AI_SIGNAL, kBumpPictureSignal);
}

// Only the conductor's program is cleared; waits already queued on the layers are left as they
// are.
void Conductor::Stop() { VtrAnimClear(anim); }
