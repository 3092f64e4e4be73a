// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How each kind of control looks in the classic three-dimensional style: raised
// push buttons (a black frame on the default one, sunken while pressed), round
// radio buttons, etched group boxes, the slider's sunken track under its thumb, and
// the dotted focus frame. Disabled controls show grey, embossed text.

#include <span>

#include "base/Types.h"
#include "dialog/DialogControls.h"
#include "dialog/DialogCanvas.h"
#include "platform/fonts/Fonts.h"

struct SpriteBits;

struct ControlLook {
    bool enabled = true;
    bool focused = false;
    bool pressed = false;   // push button held down; slider thumb being dragged
    bool checked = false;   // radio button
    bool isDefault = false; // push button framed as the one Return presses
};

void DrawPushButton(DialogCanvas& canvas, platform::IFont& font, const Rect& r, const Label& label, ControlLook look);
void DrawRadioButton(DialogCanvas& canvas, platform::IFont& font, const Rect& r, const Label& label, ControlLook look);
void DrawGroupBox(DialogCanvas& canvas, platform::IFont& font, const Rect& r, const Label& label, bool enabled);
void DrawStaticText(DialogCanvas& canvas, platform::IFont& font, const Rect& r, const Label& label, bool enabled);
// thumbs: bitmap 200's images side by side (normal, pressed, disabled); empty
// pixels draw a plain raised thumb.
void DrawSlider(DialogCanvas& canvas, const Rect& r, int thumbLeft, const SpriteBits& thumbs, ControlLook look);
// A sunken white box with a bar for each value, evenly spaced, the largest value
// (at least 1) filling the box's height less a margin; each bar's part in the
// second colour at its foot.
void DrawBarChart(DialogCanvas& canvas, const Rect& r, std::span<const ChartBar> bars);
// Where a radio button's text starts from the control's left edge.
int RadioTextOffset();
