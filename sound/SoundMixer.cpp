// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/SoundMixer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

using platform::WaveResult;

// Built before main with no platform; it plays nothing until Attach and Open.
SoundMixer theMixer;

// Example: samples 200 and 180 index 380, giving 252 (128 + 72 + 52); 40 and 60 index 100, clamped
// to 0; two silences index 256, giving 128 again.
MixTable BuildMixTable() {
    MixTable table{};
    for (int k = 0; k < 512; ++k) table[static_cast<size_t>(k)] = static_cast<uint8_t>(std::clamp(k - 128, 0, 255));
    return table;
}

SoundMixer::SoundMixer() : mixTable_(BuildMixTable()) {
    for (int v = 0; v < kMixerVoices; ++v) voices_[static_cast<size_t>(v)].number = static_cast<int16_t>(v);
}

SoundMixer::~SoundMixer() { Detach(); }

// Detach takes lock_ itself, so it must run before this lock is taken: std::mutex is not
// recursive.
void SoundMixer::Attach(const MixerServices& services) {
    Detach();
    Lock lock(lock_);
    services_ = services;
}

// Timers stop first; services_ is cleared last because CloseDeviceLocked still calls through it.
void SoundMixer::Detach() {
    Lock lock(lock_);
    StopTimers(lock);
    CloseDeviceLocked();
    FreeBuffers();
    windowTimerInUse_ = 0;
    services_ = MixerServices{};
}

// Without a clock every time is 0, so voice stealing never finds a voice older than now.
uint32_t SoundMixer::Now() { return services_.clock ? services_.clock->Milliseconds() : 0; }

// ---- buffers, device and timer -------------------------------------------------

bool SoundMixer::AllocateBuffers(int32_t size) {
    // On bad_alloc, bufferCount_ stays 0 from FreeBuffers and buffers_ stays null.
    FreeBuffers();
    try {
        auto buffers = std::make_unique<MixBuffer[]>(kMixBufferCount);
        for (int i = 0; i < kMixBufferCount; ++i) {
            MixBuffer& b = buffers[static_cast<size_t>(i)];
            b.index = static_cast<uint16_t>(i);
            b.size = size;
            b.samples = std::make_unique<uint8_t[]>(static_cast<size_t>(size));  // zero-filled
            b.header.data = b.samples.get();
            b.header.length = static_cast<uint32_t>(size);
        }
        // Moving the owner leaves the elements where they are, so each header.data keeps pointing
        // at its own samples.
        buffers_ = std::move(buffers);
    } catch (const std::bad_alloc&) {
        return false;
    }
    bufferCount_ = kMixBufferCount;
    return true;
}

// Stops at the first refusal; its callers then close the device, which unprepares every buffer in
// the ring.
bool SoundMixer::PrepareBuffers() {
    for (int i = 0; i < bufferCount_; ++i) {
        MixBuffer& b = buffers_[static_cast<size_t>(i)];
        if (services_.device->Prepare(b.header) != WaveResult::Ok) return false;
        b.prepared = true;
    }
    return true;
}

void SoundMixer::FreeBuffers() {
    buffers_.reset();
    bufferCount_ = 0;
}

WaveResult SoundMixer::OpenDeviceLocked() {
    WaveResult result = services_.device->Open(format_);
    if (result != WaveResult::Ok) return result;
    // Marked open first, so that CloseDeviceLocked on the failure below really resets and closes
    // the device.
    deviceOpen_ = true;
    if (!PrepareBuffers()) {
        CloseDeviceLocked();
        return WaveResult::NoMemory;
    }
    uint32_t volume = platform::kFullVolume;
    // CloseDeviceLocked restores this volume; if it cannot be read, the value saved earlier stays.
    if (services_.device->GetVolume(&volume) == WaveResult::Ok) savedDeviceVolume_ = volume;
    return WaveResult::Ok;
}

// Outside legacy hosts it tries the 16 ms timer at the finest period, ending that period again if
// the timer will not start; otherwise it starts the 55 ms timer and marks windowTimerInUse_, so
// that Open enlarges the buffers.
WaveResult SoundMixer::StartTimer() {
    auto pump = [this] { Pump(); };
    if (!legacyMode_) {
        platform::TimerCaps caps;
        if (services_.timer->GetCaps(&caps)) {
            timerResolution_ = caps.minPeriod;
            if (services_.timer->BeginPeriod(timerResolution_)) {
                fineTimerId_ = services_.timer->Start(kFinePumpPeriodMs, timerResolution_, pump);
                if (fineTimerId_ != 0) return WaveResult::Ok;
                services_.timer->EndPeriod(timerResolution_);
            }
        }
    }
    // The coarse timer stands in for the window timer of old hosts.
    coarseTimerId_ = services_.timer->Start(kCoarsePumpPeriodMs, 0, pump);
    if (coarseTimerId_ == 0) return WaveResult::NoMemory;
    windowTimerInUse_ = 1;
    return WaveResult::Ok;
}

void SoundMixer::StopTimers(Lock& lock) {
    // The ids are cleared while still locked, so a second caller finds nothing to stop.
    uint32_t fine = std::exchange(fineTimerId_, 0);
    uint32_t coarse = std::exchange(coarseTimerId_, 0);
    platform::IPumpTimer* timer = services_.timer;
    if (!timer || (fine == 0 && coarse == 0)) return;
    // Stopping waits for a running pump, which needs the lock.
    lock.unlock();
    if (fine != 0) {
        timer->Stop(fine);
        timer->EndPeriod(timerResolution_);
    }
    if (coarse != 0) timer->Stop(coarse);
    lock.lock();
}

WaveResult SoundMixer::Open(int rate, int legacyBufferSize) {
    Lock lock(lock_);
    // A timer left from an earlier open would pump twice as often.
    StopTimers(lock);
    CloseDeviceLocked();
    FreeBuffers();
    windowTimerInUse_ = 0;
    if (!services_.device || !services_.timer || rate <= 0) return WaveResult::NoDriver;

    legacyMode_ = services_.legacyHost ? 1 : 0;
    bufferCount_ = kMixBufferCount;
    // At 22050 Hz: 44100 / 16 = 2756 bytes, about 125 ms. Legacy hosts get 2 × legacyBufferSize,
    // and a legacy rate below 11025 gives 0, which Open answers with NoMemory.
    bufferSize_ = legacyMode_ ? (rate / 11025) * legacyBufferSize : (rate * 2) / 16;
    timerResolution_ = 0;
    format_ = platform::WaveFormat{};
    format_.samplesPerSecond = static_cast<uint32_t>(rate);
    format_.averageBytesPerSecond = static_cast<uint32_t>(rate);
    WaveResult result = services_.device->QueryFormat(format_);
    if (result != WaveResult::Ok) return result;
    if (bufferSize_ <= 0 || !AllocateBuffers(bufferSize_)) return WaveResult::NoMemory;
    result = OpenDeviceLocked();
    if (result != WaveResult::Ok) {
        FreeBuffers();
        return result;
    }
    // A failed open leaves nothing behind: no device, buffers or timer.
    auto fail = [&](WaveResult why) {
        StopTimers(lock);
        CloseDeviceLocked();
        FreeBuffers();
        windowTimerInUse_ = 0;
        return why;
    };
    result = StartTimer();
    if (result != WaveResult::Ok) return fail(result);
    // Unprepared before AllocateBuffers frees them, then replaced: at 22050 Hz, 2 × 3400 = 6800
    // bytes, about 308 ms, against a 55 ms refill tick.
    if (windowTimerInUse_ && !legacyMode_) {
        // The coarse timer needs longer buffers to bridge its 55 ms.
        for (int i = 0; i < bufferCount_; ++i) services_.device->Unprepare(buffers_[static_cast<size_t>(i)].header);
        bufferSize_ = (rate / 11025) * kCoarseBufferSize;
        if (bufferSize_ <= 0 || !AllocateBuffers(bufferSize_) || !PrepareBuffers()) return fail(WaveResult::NoMemory);
    }
    // A chunk is at most one buffer long, so TakeChunk never writes past a buffer.
    for (MixerChannel& v : voices_) v.chunkSize = bufferSize_;
    return WaveResult::Ok;
}

bool SoundMixer::CloseDevice() {
    Lock lock(lock_);
    return CloseDeviceLocked();
}

// Reset comes before Unprepare, so that the device gives back its queued buffers. Voices become
// idle and unreserved but keep their segment lists; buffers and timers remain, and pumps do
// nothing while deviceOpen_ is false.
bool SoundMixer::CloseDeviceLocked() {
    if (!deviceOpen_) return false;
    outputRunning_ = 0;
    queuedMask_ = 0;
    services_.device->Reset();
    for (int i = 0; i < bufferCount_; ++i) {
        MixBuffer& b = buffers_[static_cast<size_t>(i)];
        services_.device->Unprepare(b.header);
        b.prepared = false;
        b.queued = false;
    }
    for (MixerChannel& v : voices_) {
        v.lingerCount = 0;
        v.reserved = 0;
        v.paused = 0;
    }
    services_.device->SetVolume(savedDeviceVolume_);
    services_.device->Close();
    deviceOpen_ = false;
    return true;
}

// Resume reuses bufferSize_ and format_ from the last Open and does nothing until an Open has set
// a size; any failure leaves the mixer closed. Sounds cut by a suspend stay cut, since closing
// made every voice idle.
void SoundMixer::SuspendOrResume(bool resume) {
    Lock lock(lock_);
    if (!resume) {
        StopTimers(lock);
        CloseDeviceLocked();
        FreeBuffers();
        windowTimerInUse_ = 0;
        return;
    }
    if (deviceOpen_ || !services_.device || !services_.timer || bufferSize_ <= 0) return;
    if (!AllocateBuffers(bufferSize_)) return;
    if (OpenDeviceLocked() != WaveResult::Ok) {
        FreeBuffers();
        return;
    }
    if (StartTimer() != WaveResult::Ok) {
        CloseDeviceLocked();
        FreeBuffers();
    }
}

// ---- voices --------------------------------------------------------------------

int SoundMixer::AllocateVoice() {
    Lock lock(lock_);
    return AllocateVoiceLocked();
}

// Round robin: the first voice that is neither busy nor reserved gets reserved; for example,
// cursor 3 with voices 3 and 4 busy gives 5 and leaves the cursor at 6. If no voice is free, the
// voice started earliest before now is returned as it is, still playing, or voice 0 when no voice
// is older.
int SoundMixer::AllocateVoiceLocked() {
    uint32_t best = Now();
    int candidate = 0;
    for (int tries = 0; tries < kMixerVoices; ++tries) {
        int c = allocationCursor_;
        allocationCursor_ = static_cast<int16_t>((allocationCursor_ + 1) % kMixerVoices);
        MixerChannel& v = voices_[static_cast<size_t>(c)];
        if (v.lingerCount < 1 && !v.reserved) {
            v.reserved = 1;
            return c;
        }
        if (startTimes_[static_cast<size_t>(c)] < best) {
            best = startTimes_[static_cast<size_t>(c)];
            candidate = c;
        }
    }
    return candidate;
}

int SoundMixer::QueueSegment(int voice, const uint8_t* data, int32_t length) {
    Lock lock(lock_);
    // A voice of -1 asks for allocation; any other value outside 0..7, null data or an empty
    // segment gives -1.
    if (!deviceOpen_ || voice < -1 || voice >= kMixerVoices || data == nullptr || length < 1) return -1;
    if (voice == -1) voice = AllocateVoiceLocked();
    MixerChannel& v = voices_[static_cast<size_t>(voice)];
    const bool wasIdle = v.lingerCount < 1;
    // An idle voice starts a fresh list and a busy one appends to its list; a 33rd segment is
    // dropped, yet the call still answers the voice.
    if (wasIdle) {
        v.segmentCount = 0;
        v.segmentEnded = 0;
    }
    if (v.segmentCount < kMaxSegments) {
        int16_t index = v.segmentCount++;
        v.segmentData[static_cast<size_t>(index)] = data;
        v.segmentLengths[static_cast<size_t>(index)] = length;
        // The voice had played everything it held, so the new segment becomes current and play
        // goes on from it.
        if (v.segmentEnded) {
            v.currentSegment = index;
            v.readPointer = data;
            v.offsetInSegment = 0;
            v.segmentEnded = 0;
        }
    }
    if (wasIdle) {
        v.currentSegment = 0;
        v.readPointer = v.segmentData[0];
        v.offsetInSegment = 0;
    }
    // Fill takes one off for each buffer in which the voice has nothing left, so the voice reports
    // busy through two empty fills.
    v.lingerCount = 2;
    // The start time is stamped only when this call restarts a stopped ring for a voice that is
    // not paused.
    if (!outputRunning_) {
        nextBuffer_ = 0;
        if (!v.paused) {
            StartOutput();
            startTimes_[static_cast<size_t>(voice)] = Now();
        }
    }
    return voice;
}

void SoundMixer::PauseVoice(int voice) {
    Lock lock(lock_);
    if (!deviceOpen_ || voice < 0 || voice >= kMixerVoices) return;
    voices_[static_cast<size_t>(voice)].paused = 1;
}

void SoundMixer::ResumeVoice(int voice) {
    Lock lock(lock_);
    if (!deviceOpen_ || voice < 0 || voice >= kMixerVoices) return;
    voices_[static_cast<size_t>(voice)].paused = 0;
    // Restarts a stopped ring and restamps the start time that voice stealing compares.
    if (!outputRunning_) StartOutput();
    startTimes_[static_cast<size_t>(voice)] = Now();
}

// With lingerCount at 0, Fill and TakeChunk ignore the remaining segments.
void SoundMixer::StopVoiceLocked(MixerChannel& v) {
    if (v.lingerCount > 0) {
        v.lingerCount = 0;
        v.paused = 0;
    }
    // A voice handed out for a sound that then failed to load is released here too,
    // or it would stay out of the round for the rest of the run.
    v.reserved = 0;
}

// This neither resets the device nor checks deviceOpen_: buffers already queued still play, and a
// reservation is released even while the device is closed.
void SoundMixer::StopVoice(int voice) {
    Lock lock(lock_);
    if (voice < 0 || voice >= kMixerVoices) return;
    StopVoiceLocked(voices_[static_cast<size_t>(voice)]);
}

void SoundMixer::StopAll() {
    Lock lock(lock_);
    // Reset cuts queued sound at once; outputRunning_ 0 makes the next QueueSegment restart the
    // whole ring.
    if (!deviceOpen_) return;
    outputRunning_ = 0;
    services_.device->Reset();
    for (MixerChannel& v : voices_) StopVoiceLocked(v);
}

bool SoundMixer::VoiceIdle(int voice) {
    Lock lock(lock_);
    // A voice out of range counts as idle, so wait loops on it end.
    if (voice < 0 || voice >= kMixerVoices) return true;
    return voices_[static_cast<size_t>(voice)].lingerCount < 1;
}

bool SoundMixer::AllIdle() {
    Lock lock(lock_);
    return std::none_of(voices_.begin(), voices_.end(), [](const MixerChannel& v) { return v.lingerCount > 0; });
}

WaveResult SoundMixer::SetDeviceVolume(uint32_t volume) {
    Lock lock(lock_);
    // The value is not saved, so CloseDeviceLocked still restores the volume read at open.
    return services_.device ? services_.device->SetVolume(volume) : WaveResult::NoDriver;
}

// ---- output --------------------------------------------------------------------

void SoundMixer::StartOutput() {
    // Paused around the writes, so that the device begins with a full ring. The ring
    // starts again at buffer 0, the first one written.
    nextBuffer_ = 0;
    // Every buffer is written even when it is silent, so the device starts with the whole ring
    // queued.
    services_.device->Pause();
    for (int i = 0; i < bufferCount_; ++i) {
        MixBuffer& b = buffers_[static_cast<size_t>(i)];
        Fill(b);
        services_.device->Write(b.header);
        b.queued = true;
        queuedMask_ = static_cast<uint16_t>(queuedMask_ | (1u << i));
    }
    services_.device->Restart();
    outputRunning_ = 1;
}

// Handles one buffer per call, in ring order. A finished buffer is refilled and written, or, when
// no voice had data, left out with its mask bit cleared; three empty fills take the mask 111, 110,
// 100, 0 and stop output.
void SoundMixer::Pump() {
    Lock lock(lock_);
    if (pumpBusy_) return;
    pumpBusy_ = 1;
    if (deviceOpen_ && outputRunning_ && bufferCount_ > 0) {
        MixBuffer& b = buffers_[static_cast<size_t>(nextBuffer_)];
        if (services_.device->IsDone(b.header)) {
            const uint16_t bit = static_cast<uint16_t>(1u << nextBuffer_);
            if (!Fill(b)) {
                b.queued = false;
                queuedMask_ = static_cast<uint16_t>(queuedMask_ & ~bit);
                if (queuedMask_ == 0) outputRunning_ = 0;
            } else {
                services_.device->Write(b.header);
                b.queued = true;
                queuedMask_ = static_cast<uint16_t>(queuedMask_ | bit);
            }
            nextBuffer_ = static_cast<int16_t>((nextBuffer_ + 1) % bufferCount_);
        }
    }
    pumpBusy_ = 0;
}

// Takes at most the room left in the buffer. With chunkSize 2756 and a 4000-byte segment it takes
// 2756 bytes, then 1244 bytes that end the segment, and the next segment fills from offset 1244
// with 1512 bytes of room. An exact fit also ends the segment but leaves no room, so the next
// segment starts in the next buffer.
bool SoundMixer::TakeChunk(MixerChannel& v, int32_t offset, Chunk* chunk) {
    if (v.lingerCount < 1) return false;
    const auto current = static_cast<size_t>(v.currentSegment);
    const int32_t left = v.segmentLengths[current] - v.offsetInSegment;
    const int32_t room = v.chunkSize - offset;
    if (left <= 0 || room <= 0) return false;
    // A chunk that reaches the end of its segment ends it, whether cut or exact.
    chunk->endsSegment = room >= left;
    chunk->length = std::min(room, left);
    chunk->data = v.readPointer;
    v.offsetInSegment += chunk->length;
    v.readPointer += chunk->length;
    if (chunk->endsSegment) {
        if (v.currentSegment + 1 < v.segmentCount) {
            ++v.currentSegment;
            v.readPointer = v.segmentData[static_cast<size_t>(v.currentSegment)];
            v.offsetInSegment = 0;
            v.segmentEnded = 0;
        } else {
            // From here left stays 0, so TakeChunk answers false until QueueSegment adds a
            // segment.
            v.segmentEnded = 1;
        }
    }
    return true;
}

// dest is 128 wherever nothing was mixed, so table[s + 128] = s copies the first voice exactly; s
// + d never exceeds 510.
void SoundMixer::MixInto(uint8_t* dest, const uint8_t* src, int32_t length) const {
    const uint8_t* table = mixTable_.data();
    for (int32_t i = 0; i < length; ++i) dest[i] = table[src[i] + dest[i]];
}

// Answers whether any voice gave data; Pump drops a buffer that got none.
bool SoundMixer::Fill(MixBuffer& buffer) {
    uint8_t* out = buffer.samples.get();
    std::memset(out, 128, static_cast<size_t>(buffer.size));
    bool mixed = false;
    for (MixerChannel& v : voices_) {
        if (v.lingerCount < 1 || v.paused) continue;
        Chunk chunk;
        if (!TakeChunk(v, 0, &chunk)) {
            v.paused = 0;
            // At 0 the reservation is released, and VoiceIdle and AllocateVoice then treat the
            // voice as free.
            if (--v.lingerCount <= 0) {
                v.lingerCount = 0;
                v.reserved = 0;
            }
            continue;
        }
        MixInto(out, chunk.data, chunk.length);
        mixed = true;
        int32_t offset = 0;
        // Successive segments of one voice join without a gap inside the buffer.
        while (chunk.endsSegment) {
            offset += chunk.length;
            if (!TakeChunk(v, offset, &chunk)) break;
            MixInto(out + offset, chunk.data, chunk.length);
        }
    }
    return mixed;
}

// ---- state ---------------------------------------------------------------------

bool SoundMixer::IsOpen() {
    // Each state read takes lock_, so it never sees a pump halfway through.
    Lock lock(lock_);
    return deviceOpen_;
}

bool SoundMixer::OutputRunning() {
    Lock lock(lock_);
    return outputRunning_ != 0;
}

uint16_t SoundMixer::QueuedMask() {
    Lock lock(lock_);
    return queuedMask_;
}

int32_t SoundMixer::BufferSize() {
    Lock lock(lock_);
    return bufferSize_;
}

bool SoundMixer::UsingWindowTimer() {
    Lock lock(lock_);
    return windowTimerInUse_ != 0;
}

bool SoundMixer::LegacyMode() {
    Lock lock(lock_);
    return legacyMode_ != 0;
}

// A copy of the voice; its segment pointers still point into the caller's data.
MixerChannel SoundMixer::Channel(int voice) {
    Lock lock(lock_);
    if (voice < 0 || voice >= kMixerVoices) return MixerChannel{};
    return voices_[static_cast<size_t>(voice)];
}

uint32_t SoundMixer::StartTime(int voice) {
    Lock lock(lock_);
    if (voice < 0 || voice >= kMixerVoices) return 0;
    return startTimes_[static_cast<size_t>(voice)];
}
