// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/HeadlessWaveOut.h"

#include <algorithm>
#include <array>

#include "base/WavFile.h"
#include "platform/files/Files.h"

namespace platform {

// Turns the milliseconds since lastMs_ into whole samples and keeps the remainder in carry_. At
// 11025 Hz, 3 ms gives 33075, which is 33 samples with carry 75; the next 3 ms gives 33150, which
// is 33 samples with carry 150. The unsigned subtraction also gives the right gap when the clock
// counter wraps.
void HeadlessWaveOut::CatchUp() {
    uint32_t now = clock_.Milliseconds();
    // The clock is read even before the first Open, but nothing is recorded until started_ is set.
    if (!started_) return;
    uint64_t total = uint64_t{now - lastMs_} * rate_ + carry_;
    lastMs_ = now;
    carry_ = total % 1000;
    uint64_t samples = total / 1000;
    std::array<uint8_t, 4096> chunk;
    while (samples > 0) {
        size_t n = static_cast<size_t>(std::min<uint64_t>(samples, chunk.size()));
        // While open, the queue fills the chunk; when closed, the elapsed time is recorded as
        // silence.
        if (open_) {
            queue_.Play(chunk.data(), n, volume_);
        } else {
            std::fill_n(chunk.begin(), n, uint8_t{128});
        }
        size_t room = kMaxRecording - recording_.size();
        // Only what fits under kMaxRecording is appended; once full, room is 0 and nothing more is
        // added.
        recording_.insert(recording_.end(), chunk.begin(), chunk.begin() + static_cast<ptrdiff_t>(std::min(n, room)));
        samples -= n;
        // Past the cap only a queue with buffers in it still needs to move on.
        if (recording_.size() >= kMaxRecording && (!open_ || queue_.Empty())) break;
    }
}

WaveResult HeadlessWaveOut::QueryFormat(const WaveFormat& format) {
    std::lock_guard lock(mutex_);
    // A scripted refusal wins over the format check.
    if (script_.format != WaveResult::Ok) return script_.format;
    return IsMono8BitPcm(format) ? WaveResult::Ok : WaveResult::BadFormat;
}

WaveResult HeadlessWaveOut::Open(const WaveFormat& format) {
    std::lock_guard lock(mutex_);
    // The time up to now is played out before anything changes, so it is counted at the old rate
    // and state.
    CatchUp();
    if (open_) return WaveResult::Error;
    if (script_.open != WaveResult::Ok) return script_.open;
    if (!IsMono8BitPcm(format)) return WaveResult::BadFormat;
    // The time line starts only at the first successful Open; a later reopen keeps lastMs_ and
    // carry_, so the closed gap is recorded as 128s.
    if (!started_) {
        started_ = true;
        lastMs_ = clock_.Milliseconds();
        carry_ = 0;
    }
    rate_ = format.samplesPerSecond;
    // A fresh queue drops anything left from before.
    queue_ = WaveQueue();
    open_ = true;
    ++counts_.opens;
    return WaveResult::Ok;
}

bool HeadlessWaveOut::IsOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

WaveResult HeadlessWaveOut::Prepare(WaveHeader& header) {
    std::lock_guard lock(mutex_);
    return open_ ? PrepareHeader(header) : WaveResult::BadDevice;
}

WaveResult HeadlessWaveOut::Unprepare(WaveHeader& header) {
    std::lock_guard lock(mutex_);
    return open_ ? UnprepareHeader(header) : WaveResult::BadDevice;
}

WaveResult HeadlessWaveOut::Write(WaveHeader& header) {
    std::lock_guard lock(mutex_);
    CatchUp();
    if (!open_) return WaveResult::BadDevice;
    ++counts_.writes;
    return queue_.Write(header);
}

bool HeadlessWaveOut::IsDone(const WaveHeader& header) {
    std::lock_guard lock(mutex_);
    CatchUp();
    // Catching up first lets a loop that polls while the clock advances see the done mark.
    return (header.flags.load() & kWaveDone) != 0;
}

WaveResult HeadlessWaveOut::Pause() {
    std::lock_guard lock(mutex_);
    CatchUp();
    if (!open_) return WaveResult::BadDevice;
    ++counts_.pauses;
    queue_.SetPaused(true);
    return WaveResult::Ok;
}

WaveResult HeadlessWaveOut::Restart() {
    std::lock_guard lock(mutex_);
    CatchUp();
    if (!open_) return WaveResult::BadDevice;
    ++counts_.restarts;
    queue_.SetPaused(false);
    return WaveResult::Ok;
}

WaveResult HeadlessWaveOut::Reset() {
    std::lock_guard lock(mutex_);
    CatchUp();
    if (!open_) return WaveResult::BadDevice;
    ++counts_.resets;
    queue_.Reset();
    return WaveResult::Ok;
}

WaveResult HeadlessWaveOut::Close() {
    std::lock_guard lock(mutex_);
    CatchUp();
    if (!open_) return WaveResult::BadDevice;
    // Buffers still queued are dropped; the time after Close keeps being recorded as silence.
    queue_.Reset();
    open_ = false;
    ++counts_.closes;
    return WaveResult::Ok;
}

WaveResult HeadlessWaveOut::GetVolume(uint32_t* volume) {
    std::lock_guard lock(mutex_);
    if (script_.volume != WaveResult::Ok) return script_.volume;
    if (volume) *volume = volume_;
    return WaveResult::Ok;
}

WaveResult HeadlessWaveOut::SetVolume(uint32_t volume) {
    std::lock_guard lock(mutex_);
    CatchUp();
    // Samples already due are played at the old volume; a refused change still catches up.
    if (script_.volume != WaveResult::Ok) return script_.volume;
    volume_ = volume;
    return WaveResult::Ok;
}

WaveResult HeadlessWaveOut::GetCaps(WaveCaps* caps) {
    std::lock_guard lock(mutex_);
    // It never fails; the scripted flag decides whether volume control is reported.
    if (caps) *caps = WaveCaps{script_.volumeCaps, false};
    return WaveResult::Ok;
}

void HeadlessWaveOut::SetScript(const Script& script) {
    std::lock_guard lock(mutex_);
    script_ = script;
}

std::vector<uint8_t> HeadlessWaveOut::Recording() {
    std::lock_guard lock(mutex_);
    CatchUp();
    return recording_;
}

bool HeadlessWaveOut::WriteRecording(const std::string& path) {
    // Recording brings playback up to now; this method takes no lock itself, because Recording and
    // Rate each take mutex_.
    std::vector<uint8_t> samples = Recording();
    return WriteWholeFile(path, base::MakeWav8Mono(samples, Rate()));
}

uint32_t HeadlessWaveOut::Rate() const {
    std::lock_guard lock(mutex_);
    return rate_;
}

HeadlessWaveOut::Counts HeadlessWaveOut::GetCounts() const {
    std::lock_guard lock(mutex_);
    return counts_;
}

}  // namespace platform
