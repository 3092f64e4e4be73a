// SPDX-License-Identifier: GPL-3.0-or-later
// Rendering text objects and answering clicks, in the title's fonts.

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

#include "platform/Platform.h"
#include "text/Text.h"

namespace {

struct Fonts {
    Fonts() {
        headless->platform.fonts->AddFontFile(MK_TITLE_FONT_FILE);
        for (int i = 0; i < 256; ++i) palette[size_t(i)] = {uint8_t(i), uint8_t(i), uint8_t(i)};
    }
    TextContext Context() { return TextContext::WithPalette(headless->platform.fonts.get(), palette); }
    std::unique_ptr<platform::HeadlessPlatform> headless = platform::MakeHeadlessPlatform();
    std::array<Rgb, 256> palette{};
};

Fonts& Shared() {
    static Fonts fonts;
    return fonts;
}

TextDefaults FontNumber(int number) {
    TextDefaults d;
    d.fontNumber = number;
    return d;
}

// A clue line as the activity shows it: 140 x 20 in font 21.
void BM_RenderClueLine(benchmark::State& state) {
    CText text(Shared().Context(), FontNumber(21), "", 140, 20, 100, 358, 0);
    for (auto _ : state) benchmark::DoNotOptimize(text.SetString("Find the red marble"));
}
BENCHMARK(BM_RenderClueLine);

// A paragraph that wraps into many lines of a 400 x 300 rectangle.
void BM_RenderParagraph(benchmark::State& state) {
    std::string words;
    for (int i = 0; i < 40; ++i) words += "walk to the little blue marble then turn ";
    CText text(Shared().Context(), FontNumber(15), "", 400, 300, 0, 0, 0);
    for (auto _ : state) benchmark::DoNotOptimize(text.SetString(words));
}
BENCHMARK(BM_RenderParagraph);

void BM_WordAt(benchmark::State& state) {
    CText text(Shared().Context(), FontNumber(21), "Go two steps forward and turn left", 300, 60, 0, 0, 0);
    const CText::Line& last = text.lines.back();
    Point click{last.x + last.width - 2, last.y + 5};
    for (auto _ : state) benchmark::DoNotOptimize(text.WordAt(click));
}
BENCHMARK(BM_WordAt);

}  // namespace
