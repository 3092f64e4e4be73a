// SPDX-License-Identifier: GPL-3.0-or-later
// "CUE" items: the decoded cues then time a speech over a scripted host, so that
// any count, time and sprite number meets the speech loop.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "sprites/speech/Speech.h"

namespace {

class QuietHost final : public ISpeechHost {
public:
    explicit QuietHost(std::vector<Cue> cues) : cues_(std::move(cues)) {}
    void BeginBusy() override {}
    void EndBusy() override {}
    void PreloadSound(int) override {}
    bool AnySoundPlaying() override { return false; }
    void DiscardInput() override {}
    bool LoadCues(int, std::vector<Cue>& out) override {
        out = cues_;
        return true;
    }
    void PreloadSprite(int) override {}
    uint32_t EngineTicks() override { return now_; }
    int PlaySound(int) override {
        end_ = now_ + 40;
        return 1;
    }
    bool IsPlaying(int) override { return now_ < end_; }
    void StopAllSounds() override {}
    bool PeekClick(bool) override { return false; }
    bool DispatchWindowMessage() override { return false; }
    void SetSprite(CVtrAnim*, int) override {}
    void AnimateAndFlush() override { ++now_; }
    void Tick() override {}
    void ScanTick() override {}
    void Skip(CVtrAnim*) override {}
    void WaitDone(CVtrAnim*) override {}

private:
    std::vector<Cue> cues_;
    uint32_t now_ = 0xFFFFFFF0u;  // the tick counter wraps during the speech
    uint32_t end_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietHost host(ParseCueItem(std::span<const uint8_t>(data, size)));
    const int16_t sounds[] = {101, 102, 0};
    (void)Speak(host, nullptr, true, true, nullptr, sounds);
    return 0;
}
