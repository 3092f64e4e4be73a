// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/sound/MusicRenderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>

#include "tools/databuilder/sound/ChildProcess.h"

namespace databuilder {

// Renders a Score offline through FluidSynth. The constructor mutes FluidSynth's lower log levels,
// builds one single-core synthesiser with chorus off and half gain, and loads the sound font once;
// Synth owns those handles and frees the synthesiser before its settings. Render runs Play in a
// child through RunInChild, so each score starts from the untouched synthesiser. Play sets reverb
// and programs, orders the notes as frame-stamped events, and renders between them into stereo
// buffers mixed down to mono. The child sends that back as a count followed by raw floats.
struct MusicRenderer::Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    int font = -1;
    ~Synth() {
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
};

namespace {

struct Event {
    int64_t frame;
    bool on;
    int channel;
    int key;
    int velocity;
    // Note-offs before note-ons at the same frame, so a repeated key sounds again.
    bool operator<(const Event& o) const {
        // false sorts before true, so an off and an on for key 60 that both fall at frame 1000 run
        // off first; velocity plays no part in the order.
        return std::tie(frame, on, channel, key) < std::tie(o.frame, o.on, o.channel, o.key);
    }
};

// Beats become frames through the tempo: at 120 beats per minute and 22050 Hz, beat 2 is 1 s,
// which is frame 22050.
std::vector<Event> EventsOf(const Score& score, int rate) {
    std::vector<Event> events;
    for (const ScoreNote& n : score.notes) {
        const auto start = static_cast<int64_t>(std::llround(score.SecondsAt(n.beat) * rate));
        const auto end = static_cast<int64_t>(std::llround(score.SecondsAt(n.beat + n.length) * rate));
        events.push_back({start, true, n.channel, n.key, n.velocity});
        // Even when both ends round to one frame, the off lands a frame later, so it always sorts
        // after its own on.
        events.push_back({std::max(end, start + 1), false, n.channel, n.key, 0});
    }
    std::sort(events.begin(), events.end());
    return events;
}

// Drops every message. It is installed only for warnings, info and debug, so errors keep
// FluidSynth's own handling.
void Silence(int level, const char*, void*) { (void)level; }

}  // namespace

MusicRenderer::MusicRenderer(const std::string& soundFontPath, int sampleRate)
    : synth_(std::make_unique<Synth>()), sampleRate_(sampleRate) {
    for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, Silence, nullptr);
    synth_->settings = new_fluid_settings();
    if (!synth_->settings) throw std::runtime_error("FluidSynth could not start");
    fluid_settings_setnum(synth_->settings, "synth.sample-rate", sampleRate);
    fluid_settings_setint(synth_->settings, "synth.cpu-cores", 1);
    fluid_settings_setint(synth_->settings, "synth.chorus.active", 0);
    fluid_settings_setnum(synth_->settings, "synth.gain", 0.5);
    synth_->synth = new_fluid_synth(synth_->settings);
    if (!synth_->synth) throw std::runtime_error("FluidSynth could not start");
    // A throw from here still frees the settings and the synthesiser, because synth_ is already
    // built and its Synth destructor runs.
    synth_->font = fluid_synth_sfload(synth_->synth, soundFontPath.c_str(), 1);
    if (synth_->font == FLUID_FAILED) {
        throw std::runtime_error("cannot read the sound font " + soundFontPath +
                                 " (Debian's timgm6mb-soundfont; scripts/install-deps.sh installs it)");
    }
}

MusicRenderer::~MusicRenderer() = default;

// Runs in a child process on a copy of the untouched synthesiser (see Render).
std::vector<float> MusicRenderer::Play(const Score& score) {
    fluid_synth_t* s = synth_->synth;
    fluid_synth_reverb_on(s, -1, score.reverb > 0);
    if (score.reverb > 0) {
        fluid_synth_set_reverb_group_roomsize(s, -1, score.reverb);
        fluid_synth_set_reverb_group_level(s, -1, 0.5);
    }
    for (auto [channel, program] : score.programs) fluid_synth_program_change(s, channel, program);

    const auto events = EventsOf(score, sampleRate_);
    // The last event is a note-off, since each off follows its on, and the tail is added after it:
    // 22050 frames for a one-second tail at 22050 Hz.
    const int64_t total = events.back().frame + static_cast<int64_t>(std::llround(score.tail * sampleRate_));
    std::vector<float> left(static_cast<size_t>(total)), right(static_cast<size_t>(total));
    int64_t done = 0;
    auto renderTo = [&](int64_t frame) {
        while (done < frame) {
            // Blocks of at most 4096 frames, written at offset done in both buffers.
            const int count = static_cast<int>(std::min<int64_t>(frame - done, 4096));
            fluid_synth_write_float(s, count, left.data(), static_cast<int>(done), 1, right.data(),
                                    static_cast<int>(done), 1);
            done += count;
        }
    };
    for (const Event& e : events) {
        renderTo(e.frame);
        if (e.on) fluid_synth_noteon(s, e.channel, e.key, e.velocity);
        else fluid_synth_noteoff(s, e.channel, e.key);
    }
    renderTo(total);
    std::vector<float> mono(static_cast<size_t>(total));
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (left[i] + right[i]);
    return mono;
}

// Every score is played by a child process on its copy of the synthesiser as it
// stood after loading the font: reverb tails and voice states never carry from
// one sound into the next, and the font is read only once.
std::vector<float> MusicRenderer::Render(const Score& score) {
    const std::string bytes = RunInChild(
        [&](const std::function<bool(std::span<const uint8_t>)>& send) {
            const auto mono = Play(score);
            const auto* data = reinterpret_cast<const uint8_t*>(mono.data());
            return send(BytesOf(mono.size())) && send({data, mono.size() * sizeof(float)}) ? 0 : 1;
        },
        [](int) { return std::string("FluidSynth could not play a score"); });
    ByteReader in(bytes);
    size_t count = 0;
    // The bytes must be a count followed by exactly that many floats; anything shorter, longer or
    // not a whole number of floats is refused.
    if (!in.Read(count) || count != in.Left() / sizeof(float) || in.Left() % sizeof(float) != 0) {
        throw std::runtime_error("FluidSynth's player sent a damaged sound");
    }
    std::vector<float> mono(count);
    in.ReadBytes(mono.data(), count * sizeof(float));
    return mono;
}

}  // namespace databuilder
