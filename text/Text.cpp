// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Text.h"

#include <algorithm>

#include "graphics/DibG.h"
#include "platform/fonts/Fonts.h"
#include "text/FontTable.h"
#include "text/TextLayout.h"

TextContext TextContext::WithPalette(platform::IFontService* fonts, std::span<const Rgb> palette) {
    return {fonts, [palette](Rgb colour, int first, int last) { return NearestColourIn(palette, colour, first, last); }};
}

CText::CText(const TextContext& context, const TextDefaults& defaults, std::string newText, int32_t newWidth,
             int32_t newHeight, int32_t left, int32_t top, int16_t alignment)
    : fontNumber(defaults.fontNumber),
      foreground(defaults.foreground),
      background(defaults.background),
      style(defaults.style),
      x(left),
      y(top),
      flags(alignment),
      context_(context) {
    // The constructor drops Render's result, so an object whose image could not be made keeps its
    // text but has no valid pixels, and Draw then shows nothing.
    Render(std::move(newText), newWidth, newHeight);
}

// A number that the title font table lacks gets the service's default font rather than null, so
// only a missing service leaves a text object without a font.
std::shared_ptr<platform::IFont> MakeTitleFont(platform::IFontService* fonts, int number) {
    if (!fonts) return nullptr;
    const TitleFont* entry = FindTitleFont(number);
    if (!entry) return fonts->DefaultFont();
    return fonts->MakeFont({std::string(entry->face), entry->height, entry->width, entry->weight, entry->italic});
}

std::shared_ptr<platform::IFont> CText::Font() const { return MakeTitleFont(context_.fonts, fontNumber); }

// The cached font is reused only while fontNumber equals the number it was laid out in, so
// changing fontNumber without rendering makes clicks measure in the new number's font.
std::shared_ptr<platform::IFont> CText::LayoutFont() const {
    return layoutFont_ && layoutFontNumber_ == fontNumber ? layoutFont_ : Font();
}

// Lines, bounds and pixels are cleared before the image is made, so a failed or empty render keeps
// nothing from the last layout; the new size and text are stored even when it fails.
int CText::Render(std::string newText, int32_t newWidth, int32_t newHeight) {
    image.FreeBits();
    width = newWidth;
    height = newHeight;
    lines.clear();
    textBounds = {};
    text = std::move(newText);
    if (!CreateTextImage(image, width, height)) return 0;
    // Only style 4 leaves index 0 undrawn; Colour also paints paper 0 for every style but 0, so
    // other styles show index 0 as an opaque background.
    image.transparent = style == kStyleTransparent;
    if (text.empty()) return 1;

    platform::MonoBitmap bitmap(width, height);
    layoutFont_ = Font();
    layoutFontNumber_ = fontNumber;
    // Without a font the bitmap stays unmarked and no lines are made, so the image is all paper.
    if (layoutFont_) Layout(*layoutFont_, bitmap, {0, 0, width, height});
    Colour(bitmap);
    return 1;
}

int CText::SetRect(const Rect& r) {
    x = r.left;
    y = r.top;
    // Render takes the text by value, so the member is moved into the parameter before Render
    // clears or reassigns it.
    return Render(std::move(text), r.Width(), r.Height());
}

void CText::Layout(platform::IFont& font, platform::MonoBitmap& bitmap, const Rect& r) {
    const platform::FontMetrics& m = font.Metrics();
    // Lines are spaced by height plus external leading, but each line's own box uses the height
    // alone.
    const int lineHeight = m.height + m.externalLeading;
    TextWidths widths(font, text);
    // The lines are made first and placed when their count is known (their block is
    // placed as a whole). The reserve is a guess from the text's width.
    const int64_t wholeWidth = widths.Width(0, text.size());
    // This estimates one line per box width of text, plus one. For example, text 1000 wide in a
    // box 300 wide reserves 1000/300 + 1 = 4 lines. max(1, …) keeps a zero-width box from dividing
    // by zero.
    lines.reserve(size_t(std::clamp<int64_t>(wholeWidth / std::max(1, r.Width()) + 1, 1, int64_t(text.size()) + 1)));
    int32_t words = 0;
    LineBreaker breaker(widths, text, r.Width());
    for (LineSpan span; breaker.Next(span);) {
        lines.push_back({text.substr(span.begin, span.length), 0, 0, static_cast<int32_t>(span.width), m.height, words});
        // Each line's words are split at single blanks (see WordAt).
        words += int32_t(std::count(lines.back().text.begin(), lines.back().text.end(), ' ')) + 1;
    }
    const int n = static_cast<int>(lines.size());
    for (int i = 0; i < n; ++i) {
        Line& line = lines[size_t(i)];
        const int w = line.width;
        // By default each line is centred in the box and the block of n lines is centred as a
        // whole. For example, a 120-wide line in a 200-wide box gets lx = 40.
        int lx = r.left + (r.Width() - w) / 2;
        int ly = r.top + (r.Height() - n * lineHeight) / 2 + i * lineHeight;
        if (flags & kAlignRight) lx = r.left + r.Width() - w;
        if (flags & kAlignBottom) ly = r.bottom - (n - i) * m.height - (n - i - 1) * m.externalLeading;
        if (flags & kAlignLeft) lx = r.left;
        if (flags & kAlignTop) ly = r.top + i * lineHeight;
        line.x = lx;
        line.y = ly;
        // textBounds collects the drawn extents in the object's own coordinates, the same ones the
        // lines keep.
        textBounds = textBounds.Union({lx, ly, lx + w, ly + m.height});
        font.DrawText(bitmap, lx, ly, line.text);
    }
}

// White bits become the background index, black bits the letters' index.
void CText::Colour(const platform::MonoBitmap& bitmap) {
    // An index of -1 (no palette entry near enough) is kept as the byte it makes.
    auto nearest = [&](Rgb colour) {
        // Only palette entries 10 to 245 are candidates; with no matcher, both indexes become the
        // byte that -1 makes.
        return static_cast<uint8_t>(context_.nearestColour ? context_.nearestColour(colour, 10, 245) : -1);
    };
    const uint8_t letters = nearest(foreground);
    // Every style but opaque paints index 0 as paper; for the transparent style that index is then
    // not drawn.
    const uint8_t paper = style == kStyleOpaque ? nearest(background) : uint8_t{0};
    // Row by row from the bitmap's bytes, eight pixels to a byte: a pixel's index is
    // chosen by arithmetic on its bit rather than a test, and pixels beyond the
    // bitmap are white.
    const int width = std::min(image.width, bitmap.Width());
    // Whole bytes are expanded eight pixels at a time and the rest one by one. For example, a
    // width of 21 gives 2 whole bytes (16 pixels) and then 5 single pixels.
    const int wholeBytes = width / 8;
    const uint8_t change = paper ^ letters;
    // A set bit gives (1 - 1) = 0 as the mask, so the pixel is paper. A clear bit gives all ones,
    // so it is paper ^ change, which is letters. For example, paper 0 and letters 7 turn a clear
    // bit into 7.
    auto pixel = [&](unsigned bits, int bit) { return uint8_t(paper ^ (change & (((bits >> bit) & 1u) - 1u))); };
    for (int row = 0; row < image.height; ++row) {
        uint8_t* out = image.pixels.data() + size_t(row) * size_t(image.stride);
        int col = 0;
        // Rows outside the ink range keep col at 0, so the fill below paints the whole row as
        // paper.
        if (row >= bitmap.InkTop() && row < bitmap.InkBottom()) {  // other rows are white
            const uint8_t* bits = bitmap.Rows().data() + size_t(row) * size_t(bitmap.Stride());
            for (int byte = 0; byte < wholeBytes; ++byte, col += 8) {
                const unsigned eight = bits[byte];
                for (int k = 0; k < 8; ++k) out[col + k] = pixel(eight, 7 - k);
            }
            for (; col < width; ++col) out[col] = pixel(bits[col >> 3], 7 - (col & 7));
        }
        // The fill stops at image.width, so the row padding up to the stride keeps the zeros
        // CreateTextImage wrote.
        std::fill(out + col, out + image.width, paper);
    }
}

void CText::Draw(CDibG& surface, const Rect* area) const {
    // The clip uses the object's width and height, not the image's, and is limited further to the
    // given area or to the whole surface.
    Rect clip = Bounds().Intersect(area ? *area : surface.Bounds());
    if (clip.IsEmpty() || !image.pixelsValid) return;
    surface.DrawSpriteClipped(image.Bits(), {x, y}, clip, false);
}

const CText::Line* CText::LineAt(Point p) {
    if (!Bounds().Contains(p)) return nullptr;
    auto font = LayoutFont();
    if (!font) return nullptr;
    // A line accepts points up to half a blank beyond either end. For example, a blank 6 wide
    // gives 3 pixels on each side, and the point may lie anywhere from the line's top to its top
    // plus the font height inclusive.
    const int s = font->TextWidth(" ");
    const int h = font->Metrics().height;
    const int px = p.x - x;
    const int py = p.y - y;
    for (const Line& line : lines) {
        if (line.x - s / 2 <= px && px <= line.x + line.width + s / 2 && line.y <= py && py <= line.y + h) return &line;
    }
    return nullptr;
}

int CText::WordAt(Point p) {
    const Line* hit = LineAt(p);
    if (!hit) return -1;
    auto font = LayoutFont();
    const int s = font->TextWidth(" ");
    const int px = p.x - x;
    int k = hit->wordsBefore;
    std::string_view rest = hit->text;
    int position = hit->x;
    // Words are measured one at a time from the line's x, each step adding the word's width and
    // one blank, and each word accepts half a blank on either side. For example, with wordsBefore
    // 4, a hit on the line's first word returns 5.
    for (;;) {
        size_t blank = rest.find(' ');
        std::string_view word = rest.substr(0, blank);
        const int w = font->TextWidth(word);
        if (position - s / 2 <= px && px <= position + w + s / 2) return k + 1;
        // The last word was passed without a hit, so the point lies in the line's slack and names
        // no word.
        if (blank == std::string_view::npos) return -1;
        position += w + s;
        k += 1;
        rest.remove_prefix(blank + 1);
    }
}

// This counts runs between blanks, carriage returns and line feeds over the whole text;
// IsClickable relies on it, while WordAt numbers words per line at single blanks.
int CText::CountWords() const { return CountTextWords(text); }
