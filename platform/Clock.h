#pragma once
// The millisecond counter of the platform, and sleeping.
//
// Called from the user-interface thread (engine ticks, waits, idle tasks) and from
// the mixer's pump thread (read only). The desktop clock counts real time from the
// program's start; the headless clock is virtual and deterministic: every read moves
// it on by a fixed step and every sleep by the time asked, so a loop that waits for
// the clock always ends, and the same scenario gives the same ticks on every run.

#include <atomic>
#include <cstdint>

namespace platform {

// The engine's time base of animation, speech, fades and waits: 1/60 s ticks of a
// millisecond count, in unsigned 32-bit arithmetic.
inline uint32_t EngineTicksOf(uint32_t milliseconds) { return milliseconds * 60u / 1000u; }

class IClock {
public:
    virtual ~IClock() = default;
    // Milliseconds since an arbitrary start; wraps around after 2^32 ms.
    virtual uint32_t Milliseconds() = 0;
    virtual void Sleep(uint32_t ms) = 0;
};

class SystemClock final : public IClock {
public:
    SystemClock();
    uint32_t Milliseconds() override;
    void Sleep(uint32_t ms) override;

private:
    int64_t startNs_;
};

class HeadlessClock final : public IClock {
public:
    explicit HeadlessClock(uint32_t start = 0, uint32_t stepPerRead = 1) : now_(start), step_(stepPerRead) {}
    uint32_t Milliseconds() override { return now_.fetch_add(step_) ; }
    void Sleep(uint32_t ms) override { now_ += ms; }
    // Moves the clock without a read, for tests that set the scene.
    void Advance(uint32_t ms) { now_ += ms; }
    void Set(uint32_t ms) { now_ = ms; }
    uint32_t Peek() const { return now_; }

private:
    std::atomic<uint32_t> now_;
    uint32_t step_;
};

}  // namespace platform
