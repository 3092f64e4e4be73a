// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/WaveQueue.h"

#include <algorithm>

namespace platform {

// Only sets the prepared bit, so preparing a buffer twice leaves the same flags.
WaveResult PrepareHeader(WaveHeader& header) {
    header.flags.fetch_or(kWavePrepared);
    return WaveResult::Ok;
}

WaveResult UnprepareHeader(WaveHeader& header) {
    // A queued buffer cannot be unprepared, because the queue still holds a pointer to it.
    if (header.flags.load() & kWaveInQueue) return WaveResult::Error;
    header.flags.fetch_and(~kWavePrepared);
    return WaveResult::Ok;
}

WaveResult WaveQueue::Write(WaveHeader& header) {
    // The flags are read once; both stores below build on this copy.
    uint32_t flags = header.flags.load();
    if (!(flags & kWavePrepared)) return WaveResult::Unprepared;
    if (flags & kWaveInQueue) return WaveResult::Error;
    header.flags.store((flags & ~kWaveDone) | kWaveInQueue);
    // An empty or data-less buffer never enters the queue: it is marked done at once, keeping its
    // prepared bit.
    if (header.length == 0 || header.data == nullptr) {
        header.flags.store((flags & ~kWaveInQueue) | kWaveDone);
        return WaveResult::Ok;
    }
    queue_.push_back(&header);
    return WaveResult::Ok;
}

void WaveQueue::Reset() {
    for (WaveHeader* h : queue_) h->flags.store((h->flags.load() & ~kWaveInQueue) | kWaveDone);
    queue_.clear();
    offset_ = 0;
}

size_t WaveQueue::Play(uint8_t* out, size_t count, uint32_t volume) {
    size_t done = 0;
    while (!paused_ && done < count && !queue_.empty()) {
        WaveHeader* h = queue_.front();
        // Example: count 100, front length 60, offset_ 40 gives take 20; that buffer is then
        // marked done and the next one starts at offset 0.
        size_t take = std::min<size_t>(count - done, h->length - offset_);
        for (size_t i = 0; i < take; ++i) out[done + i] = ApplyGain(h->data[offset_ + i], volume);
        done += take;
        offset_ += static_cast<uint32_t>(take);
        if (offset_ >= h->length) {
            h->flags.store((h->flags.load() & ~kWaveInQueue) | kWaveDone);
            queue_.pop_front();
            offset_ = 0;
        }
    }
    // The remainder is 128, the silence of unsigned 8-bit samples, whether playback paused or the
    // queue ran dry.
    std::fill(out + done, out + count, uint8_t{128});
    return done;
}

}  // namespace platform
