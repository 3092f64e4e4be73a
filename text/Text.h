// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text objects: a string laid out in one of the title's fonts inside a rectangle,
// word-wrapped and aligned, rendered once into an 8-bit image that is drawn like
// any other picture, and asked which word lies under a click.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Types.h"
#include "graphics/Colours.h"
#include "text/TextDefaults.h"
#include "text/TextImage.h"

namespace platform {
class IFont;
class IFontService;
class MonoBitmap;
}  // namespace platform
class CDibG;

// What a text object draws with: the font service, and the palette index nearest
// to a colour among entries first..last (-1 when none is near enough). The engine
// gives its own (CVtrEngine::MakeTextContext); tools and tests match against a
// fixed palette.
struct TextContext {
    platform::IFontService* fonts = nullptr;
    std::function<int(Rgb colour, int first, int last)> nearestColour;

    // The palette must outlive the context and every object made with it.
    static TextContext WithPalette(platform::IFontService* fonts, std::span<const Rgb> palette);
};

// The face of a title font number, the default font for a number the table lacks;
// null without a font service.
std::shared_ptr<platform::IFont> MakeTitleFont(platform::IFontService* fonts, int number);

class CText {
public:

    // Alignment flags. By default each line is centred and the block of lines too.
    static constexpr int16_t kAlignBottom = 0x001;
    static constexpr int16_t kAlignTop = 0x002;  // wins over bottom
    static constexpr int16_t kAlignRight = 0x100;
    static constexpr int16_t kAlignLeft = 0x200;  // wins over right
    // Styles: 0 opaque background colour; 4 transparent; any other value an opaque
    // background of palette index 0.
    static constexpr int16_t kStyleOpaque = 0;
    static constexpr int16_t kStyleTransparent = 4;

    struct Line {
        std::string text;
        int32_t x = 0;  // inside the object
        int32_t y = 0;
        int32_t width = 0;  // of the line's text extent
        int32_t height = 0;
        int32_t wordsBefore = 0;  // words of the earlier lines, as WordAt numbers them
    };

    // Takes the defaults, then renders the text at that size.
    CText(const TextContext& context, const TextDefaults& defaults, std::string text, int32_t width, int32_t height,
          int32_t x, int32_t y, int16_t flags);

    // Lays the text out in the object's font and renders it into the image.
    // 1 on success; 0 when the image could not be made (it then shows nothing).
    int Render(std::string newText, int32_t newWidth, int32_t newHeight);
    int SetString(std::string newText) { return Render(std::move(newText), width, height); }
    int SetRect(const Rect& r);
    void SetPos(Point p) {
        x = p.x;
        y = p.y;
    }

    // Draws the image at (x, y), clipped to area (the whole surface when null).
    void Draw(CDibG& surface, const Rect* area = nullptr) const;

    // The line under a screen point, or null; the point must lie in the object's
    // rectangle, and a line reaches half a blank beyond its ends.
    const Line* LineAt(Point p);
    // The number (from 1, across the whole text) of the word under a screen point,
    // or -1. Words of a line are split at single blanks, so two blanks hold an
    // empty word between them.
    int WordAt(Point p);
    int CountWords() const;
    // A text object without words does not take clicks.
    bool IsClickable() const { return CountWords() != 0; }

    Rect Bounds() const { return {x, y, x + width, y + height}; }
    // The font the object draws with: its number's face, or the default font.
    std::shared_ptr<platform::IFont> Font() const;

    std::string text;
    TextImage image;
    int32_t fontNumber = 0;
    Rgb foreground;
    Rgb background;
    int16_t style = 4;
    int32_t width = 0;
    int32_t height = 0;
    int32_t x = 0;
    int32_t y = 0;
    Rect textBounds;
    int16_t flags = 0;
    std::vector<Line> lines;

private:
    void Layout(platform::IFont& font, platform::MonoBitmap& bitmap, const Rect& r);
    void Colour(const platform::MonoBitmap& bitmap);
    // The font the lines were laid out in while the font number is unchanged (no
    // look-up per click), else Font().
    std::shared_ptr<platform::IFont> LayoutFont() const;

    TextContext context_;
    std::shared_ptr<platform::IFont> layoutFont_;
    int32_t layoutFontNumber_ = 0;
};
