// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The play queue that both wave devices keep: buffers in the order written, the
// position inside the first one, and the pause state. Not locked itself: each device
// guards it with its own lock, since the device's playing thread and the mixer both
// reach it.

#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/audio/WaveOut.h"

namespace platform {

WaveResult PrepareHeader(WaveHeader& header);
WaveResult UnprepareHeader(WaveHeader& header);

class WaveQueue {
public:
    WaveResult Write(WaveHeader& header);
    void SetPaused(bool paused) { paused_ = paused; }
    bool Paused() const { return paused_; }
    // Drops every queued buffer, marking each done.
    void Reset();
    // Fills out with the next count samples: queued data through the gain, silence
    // while paused or when nothing is queued. Buffers played to their end are marked
    // done. Answers how many samples came from buffers.
    size_t Play(uint8_t* out, size_t count, uint32_t volume);
    bool Empty() const { return queue_.empty(); }

private:
    std::deque<WaveHeader*> queue_;
    uint32_t offset_ = 0;
    bool paused_ = false;
};

}  // namespace platform
