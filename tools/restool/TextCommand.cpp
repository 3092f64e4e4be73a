// SPDX-License-Identifier: GPL-3.0-or-later
// text: renders a text object as the title would, for the people who write the
// clue lines.

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/Cp1252.h"
#include "graphics/Colours.h"
#include "platform/Platform.h"
#include "platform/files/Files.h"
#include "platform/files/Installation.h"
#include "text/FontTable.h"
#include "text/Text.h"
#include "tools/restool/Commands.h"
#include "tools/restool/PngWriter.h"

namespace restool {
namespace {

// A stand-in for the title's palette: the 20 static colours at both ends and, in
// between, a 6x6x6 colour cube and 20 greys, so that every text colour has a near entry.
std::array<Rgb, 256> ToolPalette() {
    // Layout: low colours fill indices 0–9 and high colours 246–255. The 6x6x6 cube fills 10–225,
    // and the 20 greys fill 226–245 with values 12 to 240 in steps of 12. 10 + 216 + 20 = 246, so
    // the middle ends exactly where the high colours begin.
    std::array<Rgb, 256> p{};
    const Rgb low[10] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},   {0, 0, 128},
                         {128, 0, 128},   {0, 128, 128}, {192, 192, 192}, {192, 220, 192}, {166, 202, 240}};
    const Rgb high[10] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},
                          {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255}};
    for (int i = 0; i < 10; ++i) {
        p[size_t(i)] = low[i];
        p[size_t(246 + i)] = high[i];
    }
    int at = 10;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) p[size_t(at++)] = {uint8_t(r * 51), uint8_t(g * 51), uint8_t(b * 51)};
    for (int i = 0; i < 20; ++i) {
        auto v = uint8_t(12 + i * 12);
        p[size_t(at++)] = {v, v, v};
    }
    return p;
}

// Base 0 lets strtol read a 0x prefix as hex and a leading 0 as octal, so "010" is 8. Empty text
// and trailing characters are rejected. Leading spaces are allowed by strtol. An overflow clamps
// to LONG_MAX or LONG_MIN, which then fails the range check.
bool ParseInt(const std::string& text, long low, long high, long* out) {
    if (text.empty()) return false;
    const char* s = text.c_str();
    char* end = nullptr;
    long value = std::strtol(s, &end, 0);  // 0x202 and 514 alike
    if (*end != '\0' || value < low || value > high) return false;
    *out = value;
    return true;
}

// These defaults apply when no option overrides them. The colour codes are limited to 0..14 by
// ParseOptions before ColourOfCode sees them.
struct TextOptions {
    std::string text;
    long font = 0;
    long width = 0;
    long height = 0;
    std::string out;
    long flags = 0;
    long style = 4;
    long foreground = 0;
    long background = 14;
    std::string fontFile;
};

// Positions 0–4 are TEXT FONT WIDTH HEIGHT OUT, and the rest must be name/value pairs. A name with
// no value after it fails, and so does an unknown name. A name given twice keeps its last value.
bool ParseOptions(Args args, TextOptions* o) {
    if (args.size() < 5) return false;
    // Typed in UTF-8, kept in the title's code page; other bytes pass as they are.
    o->text = base::Utf8ToCp1252(args[0]).value_or(args[0]);
    if (!ParseInt(args[1], -32768, 32767, &o->font) || !ParseInt(args[2], 0, 4096, &o->width) ||
        !ParseInt(args[3], 0, 4096, &o->height))
        return false;
    o->out = args[4];
    for (size_t i = 5; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) return false;
        const std::string& name = args[i];
        const std::string& value = args[i + 1];
        // The comma expression both stores the font path and yields true, so --font-file fits the
        // same chain as the numeric options.
        bool ok = name == "--flags"   ? ParseInt(value, -32768, 65535, &o->flags)
                  : name == "--style" ? ParseInt(value, -32768, 32767, &o->style)
                  : name == "--fg"    ? ParseInt(value, 0, 14, &o->foreground)
                  : name == "--bg"    ? ParseInt(value, 0, 14, &o->background)
                  : name == "--font-file" ? (o->fontFile = value, true)
                                          : false;
        if (!ok) return false;
    }
    return true;
}

// The font file beside restool (a build folder), else in the installed data folder.
std::string DefaultFontFile() {
    // When no copy exists, the path beside the executable is still returned. AddFontFile then
    // fails and the warning names that path.
    const std::string own = platform::ExecutableDirectory();
    std::string beside = own + std::string(kTitleFontFileName);
    if (platform::FileExists(beside)) return beside;
    for (const std::string& folder : platform::InstalledDataFolders(own)) {
        std::string installed = folder + std::string(kTitleFontFileName);
        if (platform::FileExists(installed)) return installed;
    }
    return beside;
}

}  // namespace

int Text(Args args) {
    TextOptions o;
    if (!ParseOptions(args, &o)) return UsageError("text");
    if (o.fontFile.empty()) o.fontFile = DefaultFontFile();
    auto headless = platform::MakeHeadlessPlatform();
    // A failed font load only warns; rendering goes on with the default font.
    if (!headless->platform.fonts->AddFontFile(o.fontFile))
        std::fprintf(stderr, "restool: %s is missing or damaged; the text uses the default font\n", o.fontFile.c_str());

    const std::array<Rgb, 256> palette = ToolPalette();
    TextDefaults defaults;
    defaults.fontNumber = int32_t(o.font);
    defaults.foreground = ColourOfCode(int(o.foreground));
    defaults.background = ColourOfCode(int(o.background));
    defaults.style = int16_t(o.style);
    CText text(TextContext::WithPalette(headless->platform.fonts.get(), palette), defaults, o.text, int32_t(o.width), int32_t(o.height), 0, 0,
               int16_t(o.flags));
    // ParseOptions accepts 0 for either size, so an empty image is caught here, before any output
    // is printed.
    if (o.width == 0 || o.height == 0) {
        std::fprintf(stderr, "restool: a %ldx%ld text has no pixels to write\n", o.width, o.height);
        return 1;
    }
    auto font = text.Font();
    std::printf("font %ld: %s%s, cell %d, external leading %d\n", o.font, font->FaceName().c_str(),
                font->IsDefault() ? " (default font)" : "", font->Metrics().height, font->Metrics().externalLeading);
    for (size_t i = 0; i < text.lines.size(); ++i) {
        const CText::Line& line = text.lines[i];
        std::printf("line %zu at (%d, %d) width %d: \"%s\"\n", i + 1, line.x, line.y, line.width,
                    base::Cp1252ToUtf8(line.text).c_str());
    }
    std::printf("words %d\n", text.CountWords());
    // The image's own stride is passed, so row padding in the pixel buffer is not taken for
    // pixels.
    if (!WritePalettePng(o.out, text.image.width, text.image.height, text.image.stride, text.image.pixels, palette,
                         text.image.transparent)) {
        std::fprintf(stderr, "restool: %s: cannot write\n", o.out.c_str());
        return 1;
    }
    return 0;
}

}  // namespace restool
