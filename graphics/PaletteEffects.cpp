// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/PaletteEffects.h"

#include <algorithm>

#include "graphics/DibG.h"
#include "graphics/PaletteItem.h"
#include "platform/clock/Clock.h"

namespace {

// The range of palette entries the fades change; kCount is its size.
constexpr int kFirst = platform::kFirstAnimated;
constexpr int kLast = platform::kLastAnimated;
constexpr int kCount = kLast - kFirst + 1;

// The view, its palette selected and realised, and the tick clock.
struct FadeScene {
    // Realises the palette into the view when there is one and copies it to the shared colour
    // table before any step is shown.
    FadeScene(PaletteItem& item, platform::IClock& clock) : item(item), clock(clock), display(CDibG::State().display) {
        if (display) item.GetPalette().Realize(*display);
        SetSharedPalette(item.GetPalette());
        for (int i = kFirst; i <= kLast; ++i) work[static_cast<size_t>(i)].flags = kPcReserved;
    }
    uint32_t Ticks() { return platform::EngineTicksOf(clock.Milliseconds()); }
    void Wait() { clock.Sleep(1); }
    // Every entry but keep scaled by numerator / denominator.
    void Scale(int keep, int numerator, int denominator) {
        for (int i = kFirst; i <= kLast; ++i) {
            if (i == keep) continue;
            const PaletteEntry& c = item.Stored()[static_cast<size_t>(i)];
            PaletteEntry& w = work[static_cast<size_t>(i)];
            w.red = static_cast<uint8_t>(Apply(c.red, numerator, denominator));
            w.green = static_cast<uint8_t>(Apply(c.green, numerator, denominator));
            w.blue = static_cast<uint8_t>(Apply(c.blue, numerator, denominator));
        }
    }
    void Animate() { item.GetPalette().Animate(display, kFirst, std::span(work).subspan(kFirst, kCount)); }

    virtual int Apply(int c, int e, int d) const = 0;
    virtual ~FadeScene() = default;

    PaletteItem& item;
    platform::IClock& clock;
    platform::IDisplay* display;
    PaletteEntries work{};
};

struct Darken final : FadeScene {
    using FadeScene::FadeScene;
    // Darkens by the elapsed fraction: c 200 at 25 of 100 ticks gives 200 - 50 = 150, and 0 at the
    // full duration.
    int Apply(int c, int e, int d) const override { return c - (c * e) / d; }
};

struct Brighten final : FadeScene {
    using FadeScene::FadeScene;
    int Apply(int c, int e, int d) const override {
        // A fade started late could pass its duration; it never overshoots the colour.
        int v = (c * e) / d;
        return v < c ? v : c;
    }
};

// keep only counts when it lies in the animated range; 0 means none is kept.
bool Kept(int keep) { return keep >= kFirst && keep <= kLast; }

}  // namespace

void SetSharedPalette(const CPalId& palette) {
    // Every picture that is made or loaded shares its palette: kept to one pass.
    const PaletteEntries& entries = palette.Entries();
    std::transform(entries.begin(), entries.end(), CDibG::State().sharedColours.begin(),
                   [](const PaletteEntry& e) { return e.Colour(); });
}

void FadeOut(PaletteItem& item, platform::IClock& clock, int duration, int keep) {
    Darken fade(item, clock);
    const uint32_t t0 = fade.Ticks();
    if (keep != 0 && Kept(keep)) fade.work[static_cast<size_t>(keep)] = item.Stored()[static_cast<size_t>(keep)];
    int64_t previous = -1;
    for (;;) {
        // The unsigned difference gives the elapsed ticks even when the tick count wraps.
        const int64_t e = static_cast<uint32_t>(fade.Ticks() - t0);
        // A duration of 0 or less goes straight to black.
        if (e >= duration) break;
        // The same tick as the last step: wait 1 ms and show nothing new.
        if (e == previous) {
            fade.Wait();
            continue;
        }
        previous = e;
        fade.Scale(keep, static_cast<int>(e), duration);
        fade.Animate();
    }
    // The end is black for every animated entry, the kept one included.
    for (int i = kFirst; i <= kLast; ++i) {
        PaletteEntry& w = fade.work[static_cast<size_t>(i)];
        w.red = w.green = w.blue = 0;
    }
    fade.Animate();
}

void FadeIn(PaletteItem& item, platform::IClock& clock, int duration, int start, int end, int keep) {
    Brighten fade(item, clock);
    // t0 is moved back by start, so elapsed begins at start: a start of 10 first scales at about
    // 10 ticks.
    const uint32_t t0 = fade.Ticks() - static_cast<uint32_t>(start);
    // -1 asks for the whole duration.
    if (end == -1) end = duration;
    if (keep != 0 && Kept(keep)) fade.work[static_cast<size_t>(keep)] = item.Stored()[static_cast<size_t>(keep)];
    int64_t previous = -1;
    int64_t e = start;
    while (duration > 0) {
        e = static_cast<uint32_t>(fade.Ticks() - t0);
        // Stops once elapsed reaches end + start: start 10 and end 40 stop at 50 or more.
        if (e >= int64_t{end} + start) break;
        if (e == previous) {
            fade.Wait();
            continue;
        }
        previous = e;
        fade.Scale(keep, static_cast<int>(e), duration);
        fade.Animate();
    }
    // Only a fade that got within one tick of its duration shows the full stored colours;
    // otherwise the last scaled step stays, as with duration 100 and end 50. With duration 0 or
    // less e stays at start, so a start of 0 shows the full colours.
    if (e >= duration - 1) {
        for (int i = kFirst; i <= kLast; ++i) fade.work[static_cast<size_t>(i)] = item.Stored()[static_cast<size_t>(i)];
    }
    fade.Animate();
}
