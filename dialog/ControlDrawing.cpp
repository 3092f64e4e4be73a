// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog/ControlDrawing.h"

#include <algorithm>
#include <array>

#include "dialog/DialogColours.h"
#include "dialog/SliderTrack.h"
#include "graphics/SpriteBits.h"

namespace {

using namespace dialog_colour;

// The label starts kRadioSize + kRadioGap = 16 pixels from the control's left edge, which is the
// value RadioTextOffset answers.
constexpr int kRadioSize = 12;
constexpr int kRadioGap = 4;

// The round radio button, 12 x 12: s shadow and d dark shadow on the upper left,
// h highlight and f face on the lower right, w the white inside.
constexpr std::array<const char*, kRadioSize> kRadio = {{
    "....ssss....",
    "..ssddddss..",
    ".sddwwwwddh.",
    ".sdwwwwwwfh.",
    "sdwwwwwwwwfh",
    "sdwwwwwwwwfh",
    "sdwwwwwwwwfh",
    "sdwwwwwwwwfh",
    ".sdwwwwwwfh.",
    ".sffwwwwffh.",
    "..hhffffhh..",
    "....hhhh....",
}};
// A 4 x 4 dot, drawn 4 pixels in from the circle's top left when the button is checked.
constexpr std::array<const char*, 4> kDot = {{".xx.", "xxxx", "xxxx", ".xx."}};

// A negative by grows the rectangle instead; the radio focus frame uses -1.
Rect Shrink(const Rect& r, int by) { return {r.left + by, r.top + by, r.right - by, r.bottom - by}; }

// Disabled text looks embossed: a white copy one pixel down and to the right, with grey on top of
// it.
void DrawLabel(DialogCanvas& canvas, platform::IFont& font, int x, int y, const Label& label, bool enabled) {
    if (enabled) {
        canvas.LabelText(font, x, y, label, kText);
        return;
    }
    canvas.LabelText(font, x + 1, y + 1, label, kHighlight);
    canvas.LabelText(font, x, y, label, kGreyText);
}

void DrawRaised(DialogCanvas& canvas, const Rect& r) {
    canvas.Fill(r, kFace);
    canvas.Edge(r, kHighlight, kDarkShadow);
    canvas.Edge(Shrink(r, 1), kFace, kShadow);
}

}  // namespace

int RadioTextOffset() { return kRadioSize + kRadioGap; }

// A default or pressed button gets a black one-pixel frame and the rest is drawn inside it. A
// pressed button is a flat face with a grey edge, and its label moves one pixel right and one
// down.
void DrawPushButton(DialogCanvas& canvas, platform::IFont& font, const Rect& r, const Label& label, ControlLook look) {
    Rect body = r;
    if (look.isDefault || look.pressed) {
        canvas.Edge(r, kDarkShadow, kDarkShadow);
        body = Shrink(r, 1);
    }
    int shift = 0;
    if (look.pressed) {
        canvas.Fill(body, kFace);
        canvas.Edge(body, kShadow, kShadow);
        shift = 1;
    } else {
        DrawRaised(canvas, body);
    }
    // The label is centred in the whole rectangle. A control 75 wide with text 35 wide gives x =
    // left + 20, or left + 21 while pressed. The focus frame lies 4 pixels inside the edge.
    const int x = r.left + (r.Width() - font.TextWidth(label.shown)) / 2 + shift;
    const int y = r.top + (r.Height() - font.Metrics().height) / 2 + shift;
    DrawLabel(canvas, font, x, y, label, look.enabled);
    if (look.focused) canvas.DottedFrame(Shrink(r, 4), kText);
}

void DrawRadioButton(DialogCanvas& canvas, platform::IFont& font, const Rect& r, const Label& label, ControlLook look) {
    // The circle sits at the control's left edge, centred down its height.
    const int top = r.top + (r.Height() - kRadioSize) / 2;
    for (int row = 0; row < kRadioSize; ++row) {
        for (int col = 0; col < kRadioSize; ++col) {
            switch (kRadio[static_cast<size_t>(row)][col]) {
                case 's': canvas.Pixel(r.left + col, top + row, kShadow); break;
                case 'd': canvas.Pixel(r.left + col, top + row, kDarkShadow); break;
                case 'h': canvas.Pixel(r.left + col, top + row, kHighlight); break;
                case 'f': canvas.Pixel(r.left + col, top + row, kFace); break;
                // The inside is white while enabled and face grey while disabled.
                case 'w': canvas.Pixel(r.left + col, top + row, look.enabled ? kWindow : kFace); break;
                default: break;
            }
        }
    }
    if (look.checked) {
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col) {
                if (kDot[static_cast<size_t>(row)][col] == 'x')
                    canvas.Pixel(r.left + 4 + col, top + 4 + row, look.enabled ? kText : kGreyText);
            }
        }
    }
    // With no text, the focus frame goes one pixel outside the circle.
    if (label.shown.empty()) {
        if (look.focused) canvas.DottedFrame(Shrink({r.left, top, r.left + kRadioSize, top + kRadioSize}, -1), kText);
        return;
    }
    const int height = font.Metrics().height;
    const int x = r.left + RadioTextOffset();
    const int y = r.top + (r.Height() - height) / 2;
    DrawLabel(canvas, font, x, y, label, look.enabled);
    if (look.focused) {
        // The focus frame runs one pixel around the text, with 2 pixels of room on the right, and
        // is cut at the control's right edge.
        const int right = std::min(r.right, x + font.TextWidth(label.shown) + 2);
        canvas.DottedFrame({x - 1, y - 1, right, y + height + 1}, kText);
    }
}

// The frame starts half a font height down, so the title sits across the top line. Two one-pixel
// edges give the etched look: a white one shifted one pixel down and to the right, with the grey
// one drawn over it.
void DrawGroupBox(DialogCanvas& canvas, platform::IFont& font, const Rect& r, const Label& label, bool enabled) {
    const int top = r.top + font.Metrics().height / 2;
    const Rect frame{r.left, top, r.right, r.bottom};
    canvas.Edge({frame.left + 1, frame.top + 1, frame.right, frame.bottom}, kHighlight, kHighlight);
    canvas.Edge({frame.left, frame.top, frame.right - 1, frame.bottom - 1}, kShadow, kShadow);
    if (label.shown.empty()) return;
    const int x = r.left + 8;
    // A face-coloured patch 2 pixels wider than the title on each side breaks the frame line
    // behind the title.
    canvas.Fill({x - 2, r.top, x + font.TextWidth(label.shown) + 2, r.top + font.Metrics().height}, kFace);
    DrawLabel(canvas, font, x, r.top, label, enabled);
}

void DrawStaticText(DialogCanvas& canvas, platform::IFont& font, const Rect& r, const Label& label, bool enabled) {
    DrawLabel(canvas, font, r.left, r.top, label, enabled);
}

void DrawSlider(DialogCanvas& canvas, const Rect& r, int thumbLeft, const SpriteBits& thumbs, ControlLook look) {
    constexpr int w = SliderTrack::kThumbWidth;
    constexpr int h = SliderTrack::kThumbHeight;
    // The thumb is centred down the control's height.
    const int thumbTop = r.top + (r.Height() - h) / 2;
    // The sunken channel the thumb runs in, across the middle of the thumb.
    const Rect channel{r.left, thumbTop + h / 2 - 2, r.right, thumbTop + h / 2 + 2};
    canvas.Edge(channel, kShadow, kHighlight);
    canvas.Edge(Shrink(channel, 1), kDarkShadow, kFace);
    // thumbLeft is capped so the thumb does not run past the right edge; a control narrower than
    // the thumb caps it at 0.
    const int x = r.left + std::min(thumbLeft, std::max(0, r.Width() - w));
    // Image 0 is normal, 1 pressed and 2 disabled, and disabled wins over pressed. A bitmap only 2
    // * w wide cannot hold image 2, so a disabled slider falls back to image 0.
    int image = !look.enabled ? 2 : look.pressed ? 1 : 0;
    if (thumbs.width < (image + 1) * w) image = 0;  // a bitmap without that image
    // The bitmap is used only when it has pixels and is at least one thumb in size; otherwise a
    // raised rectangle of thumb size is drawn.
    const bool haveImage = !thumbs.pixels.empty() && thumbs.height >= h && thumbs.width >= w;
    if (haveImage) {
        canvas.Blit(thumbs, x, thumbTop, image * w, w);
    } else {
        DrawRaised(canvas, {x, thumbTop, x + w, thumbTop + h});
    }
    if (look.focused) canvas.DottedFrame(r, kText);
}

// The box is filled white inside a 2-pixel sunken bevel, and nothing more is drawn when there are
// no bars.
void DrawBarChart(DialogCanvas& canvas, const Rect& r, std::span<const ChartBar> bars) {
    canvas.Fill({r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, dialog_colour::kWindow);
    canvas.Edge({r.left, r.top, r.right, r.bottom}, dialog_colour::kShadow, dialog_colour::kHighlight);
    canvas.Edge({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, dialog_colour::kDarkShadow, dialog_colour::kFace);
    if (bars.empty()) return;
    constexpr int kMargin = 4;
    // most starts at 1 so the scaling below never divides by zero, even when every value is 0 or
    // negative.
    int most = 1;
    for (const ChartBar& bar : bars) most = std::max(most, bar.value);
    const int height = r.Height() - 2 * kMargin - 2;
    // Each bar gets an equal slot across the inner width. The bar is two thirds of its slot (at
    // least 1 pixel) and is centred in it. A chart 64 wide with 3 bars has slots of 20, bars 13
    // wide and a 3-pixel inset in each slot.
    const int slot = (r.Width() - 4) / static_cast<int>(bars.size());
    const int width = std::max(1, slot * 2 / 3);
    const int foot = r.bottom - kMargin;
    for (size_t i = 0; i < bars.size(); ++i) {
        const int left = r.left + 2 + static_cast<int>(i) * slot + (slot - width) / 2;
        // The part is kept within 0..value, and both heights are scaled by height / most. With
        // height 40, most 10, value 5 and part 2, whole is 20 and part is 8: the part colour fills
        // the bottom 8 pixels and the bar colour the 12 above it.
        const int whole = std::clamp(bars[i].value, 0, most) * height / most;
        const int part = std::clamp(bars[i].part, 0, bars[i].value) * height / most;
        if (whole > part) canvas.Fill({left, foot - whole, left + width, foot - part}, dialog_colour::kChartBar);
        if (part > 0) canvas.Fill({left, foot - part, left + width, foot}, dialog_colour::kChartPart);
    }
}
