// SPDX-License-Identifier: GPL-3.0-or-later
// Laying out, rendering, drawing and hit-testing arbitrary texts in arbitrary
// rectangles from 0 x 0 up to 127 x 63, in every font of the table and the
// default font.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "graphics/DibG.h"
#include "graphics/PalId.h"
#include "platform/Platform.h"
#include "text/FontTable.h"
#include "text/Text.h"

namespace {

struct Setup {
    Setup() {
        headless->platform.fonts->AddFontFile(MK_TITLE_FONT_FILE);
        for (int i = 0; i < 256; ++i) palette[size_t(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)};
        std::array<uint8_t, 768> black{};
        screenPalette.CreateFromRGB(black);
        screen.Create(64, 48, &screenPalette);
        // Every font and style laid out once, so that the font service's caches
        // fill here rather than in the first inputs that use them.
        for (size_t f = 0; f <= kTitleFonts.size(); ++f) {
            for (int16_t style = 0; style < 6; ++style) {
                TextDefaults defaults;
                defaults.fontNumber = f < kTitleFonts.size() ? kTitleFonts[f].number : 12;
                defaults.style = style;
                CText warm(TextContext::WithPalette(headless->platform.fonts.get(), palette), defaults, "Ag 1", 40,
                           20, 0, 0, 0);
            }
        }
    }
    std::unique_ptr<platform::HeadlessPlatform> headless = platform::MakeHeadlessPlatform();
    std::array<Rgb, 256> palette{};
    CPalId screenPalette;
    CDibG screen;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    if (size < 7) return 0;
    // Rectangles up to 127 x 63: rendering visits every pixel of the rectangle, and
    // a larger one adds only time to each input (lines, words and clipping meet
    // the same code at this size).
    const int width = data[0] & 0x7F;
    const int height = data[2] & 0x3F;
    const int fontChoice = data[4] % (kTitleFonts.size() + 1);
    TextDefaults defaults;
    defaults.fontNumber = fontChoice < int(kTitleFonts.size()) ? kTitleFonts[size_t(fontChoice)].number : 12;
    defaults.style = int16_t(data[5] % 6);
    const auto flags = int16_t(((data[6] & 3) << 8) | (data[6] >> 2 & 3));
    const std::string_view text(reinterpret_cast<const char*>(data + 7), size - 7);

    CText object(TextContext::WithPalette(setup.headless->platform.fonts.get(), setup.palette), defaults,
                 std::string(text), width, height, int(data[1] >> 2) - 20, int(data[3] >> 1) - 20, flags);
    size_t covered = 0;
    for (const CText::Line& line : object.lines) {
        if (text.find(line.text) == std::string_view::npos) __builtin_trap();
        covered += line.text.size();
    }
    if (covered > text.size()) __builtin_trap();
    if (object.CountWords() > int(text.size())) __builtin_trap();
    // A 6 x 6 grid of clicks over the rectangle and a little beyond (each click
    // looks its line and word up from the start: more clicks add only time).
    const int stepY = height / 4 + 1;
    const int stepX = width / 4 + 1;
    for (int y = -2; y < height + 2; y += stepY) {
        for (int x = -2; x < width + 2; x += stepX) {
            int word = object.WordAt({object.x + x, object.y + y});
            if (word == 0 || word < -1 || word > int(text.size()) + 1) __builtin_trap();
        }
    }
    object.Draw(setup.screen);
    Rect area{5, 5, 30, 30};
    object.Draw(setup.screen, &area);
    return 0;
}
