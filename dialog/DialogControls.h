// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a dialog's owner sees of a running dialog (IDialogControls) and what it is
// told (IDialogOwner). Owners get the controls in every callback; a test of an
// owner can hand it a fake IDialogControls and run its callbacks without drawing.
//
// Nothing ends a dialog by itself: OK, Cancel (Escape sends id 2), a close request
// and the rest reach OnCommand, and the owner calls End. An owner that keeps the
// default OnCommand ends the dialog on 1 (OK) and 2 (Cancel).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Types.h"

// A picture that fills a dialog's client area (the about box): 8-bit indices, rows
// top to bottom, shown through its own palette while the dialog is open.
struct DialogPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices;  // width * height
    std::array<Rgb, 256> palette{};
};

// A bar of a bar chart: its whole value, and the part of it drawn in the second
// colour at its foot.
struct ChartBar {
    int value = 0;
    int part = 0;
    bool operator==(const ChartBar&) const = default;
};

class IDialogControls {
public:
    virtual ~IDialogControls() = default;

    // Ends the modal loop after the current callback; Run answers id.
    virtual void End(int id) = 0;

    // Radio buttons: checks id and clears the other buttons first..last (ids).
    virtual void CheckRadio(int first, int last, int id) = 0;
    virtual bool IsChecked(int id) const = 0;

    // A disabled control draws grey and takes no input; focus leaves it.
    virtual void Enable(int id, bool enabled) = 0;
    virtual bool IsEnabled(int id) const = 0;

    // Slider: range and position (kept inside the range); setting them sends no
    // notification.
    virtual void SetSliderRange(int id, int minimum, int maximum) = 0;
    virtual void SetSliderPosition(int id, int position) = 0;
    virtual int SliderPosition(int id) const = 0;

    // Push buttons, radio buttons, group boxes and texts ('&' marks the mnemonic).
    virtual void SetText(int id, const std::string& text) = 0;

    // Where a control lies, in pixels of the client area; moving it redraws.
    virtual Rect ControlRect(int id) const = 0;
    virtual void MoveControl(int id, const Rect& clientPixels) = 0;

    // Sizes the client area to the picture, draws it as the background under the
    // controls and centres the dialog; its palette's entries 10..245 are shown
    // while the dialog is open and the screen's palette comes back when it closes.
    virtual void SetPicture(DialogPicture picture) = 0;
    // A bar chart's bars, left to right, scaled so that the largest value fills the
    // chart's height.
    virtual void SetBars(int /*id*/, std::vector<ChartBar> /*bars*/) {}
};

class IDialogOwner {
public:
    virtual ~IDialogOwner() = default;
    // Before the dialog is first drawn: set checks, enables, slider ranges.
    virtual void OnStart(IDialogControls& /*controls*/) {}
    // A push button or radio button was clicked (mouse, Space, Return, a mnemonic,
    // an arrow key inside a radio group), Escape (id 2) or a close request (id 2).
    virtual void OnCommand(IDialogControls& controls, int id) {
        if (id == 1 || id == 2) controls.End(id);
    }
    // A menu item was chosen.
    virtual void OnMenu(IDialogControls& /*controls*/, int /*id*/) {}
    // A slider created with notification on changed by a mouse release or an arrow
    // key (message 0x610 with the position).
    virtual void OnSlider(IDialogControls& /*controls*/, int /*id*/, int /*position*/) {}
};
