// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/EngineScanHost.h"

#include <string>

#include "engine/Preferences.h"
#include "engine/TraceFile.h"
#include "engine/VtrEngine.h"
#include "resources/OptionText.h"
#include "platform/Platform.h"

namespace {

constexpr const StoredOption& kSpeakEachChoice = StoredOptionNamed("speak-choices");
constexpr const StoredOption& kScanMode = StoredOptionNamed("scan-mode");
constexpr const StoredOption& kAcceptAfter = StoredOptionNamed("accept-after");
constexpr const StoredOption& kIgnoreFor = StoredOptionNamed("ignore-for");
constexpr const StoredOption& kFirstChoiceWait = StoredOptionNamed("first-choice-wait");
constexpr const StoredOption& kStopAfter = StoredOptionNamed("stop-after");
constexpr const StoredOption& kHighlight = StoredOptionNamed("highlight");

// Writes one JSON line, {"t":milliseconds,"event":event,"target":place}. Nothing is written when
// there is no trace or it is not open.
void TraceTarget(CVtrEngine& e, const char* event, int place) {
    TraceFile* trace = e.calls.trace;
    if (!trace || !trace->IsOpen()) return;
    trace->WriteLine("{\"t\":" + std::to_string(e.Platform().clock->Milliseconds()) + ",\"event\":\"" + event +
                     "\",\"target\":" + std::to_string(place) + "}");
}

// Each call goes straight to the engine; the class holds no state but the engine reference.
class EngineScanHost final : public IScanHost {
public:
    explicit EngineScanHost(CVtrEngine& engine) : e_(engine) {}
    uint32_t Milliseconds() override { return e_.Platform().clock->Milliseconds(); }
    // Busy while any busy section is open, that is, while the depth is not 0.
    bool Busy() override { return e_.input.busyDepth != 0; }
    void Invalidate(const Rect& r) override { e_.Invalidate(&r); }
    // Transition code 0: the dirty rectangles are presented plainly.
    void Flush() override { e_.Flush(0); }
    void ShowPointer(bool visible) override {
        if (e_.Platform().cursor) e_.Platform().cursor->Show(visible);
    }

    bool SpeakNames() override { return StoredOptionOn(e_, kSpeakEachChoice); }
    // Asks with voice -1, the value the animation sound calls also pass to the sound manager for
    // all voices.
    bool SoundPlaying() override { return e_.IsSoundPlaying(-1); }
    int PlayName(int32_t sound) override { return e_.PlaySound(sound); }
    // Voices of 0 or below count as none: never playing and, below, never stopped.
    bool VoicePlaying(int voice) override { return voice > 0 && e_.IsSoundPlaying(voice); }
    void StopVoice(int voice) override {
        if (voice > 0) e_.StopSound(voice);
    }
    // The same JSON line as TraceTarget, with the event "scan-name" and the sound number added.
    void NameStarted(int place, int32_t sound) override {
        TraceFile* trace = e_.calls.trace;
        if (!trace || !trace->IsOpen()) return;
        trace->WriteLine("{\"t\":" + std::to_string(Milliseconds()) + ",\"event\":\"scan-name\",\"target\":" +
                         std::to_string(place) + ",\"sound\":" + std::to_string(sound) + "}");
    }
    void Moved(int place) override { TraceTarget(e_, "scan", place); }
    void Chosen(int place) override { TraceTarget(e_, "choose", place); }

private:
    CVtrEngine& e_;
};

}  // namespace

std::unique_ptr<IScanHost> MakeEngineScanHost(CVtrEngine& engine) { return std::make_unique<EngineScanHost>(engine); }

// Read from the stored preferences at each call, so changes the adult saves take effect on the
// next call.
ScanSettings StoredScanSettings(CVtrEngine& engine) {
    // The times are the words of their rows: the milliseconds the value stands for.
    auto milliseconds = [&engine](const StoredOption& option) {
        // The option's value text is parsed as a whole number of milliseconds. std::stoul throws
        // if the text does not begin with a number.
        return static_cast<uint32_t>(std::stoul(ValueText(option, StoredOptionValue(engine, option))));
    };
    ScanSettings settings;
    settings.twoSwitches = StoredOptionOn(engine, kScanMode);
    // The order is accept-after first, then ignore-for.
    settings.times = {milliseconds(kAcceptAfter), milliseconds(kIgnoreFor)};
    settings.firstChoiceWait = StoredOptionOn(engine, kFirstChoiceWait);
    // The stored value itself is used here, not the text of its row as for the times.
    settings.stopAfterPasses = StoredOptionValue(engine, kStopAfter);
    settings.largeHighlight = StoredOptionOn(engine, kHighlight);
    return settings;
}
