// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A dialog described as plain data, as a dialog resource describes it: caption,
// size and control rectangles in dialog units, the font, an optional menu bar with
// drop-down menus, and the controls. ModalDialog lays it out and runs it.
//
// Dialog units: a quarter of the font's average character width across, an eighth
// of its height down (DialogUnits.h). Texts may carry one '&' before the mnemonic
// letter ("&OK"); "&&" is a plain '&'.

#include <string>
#include <vector>

enum class ControlKind {
    PushButton,   // a click ends in the owner's OnCommand
    RadioButton,  // checks itself and clears the others of its group, then OnCommand
    GroupBox,     // an etched frame with a title
    Icon,         // a picture item of module 0, drawn at its own size
    Slider,       // the horizontal slider with thumb bitmap 200 (SliderTrack.h)
    Text,         // a line of static text in black on a transparent background
    BarChart,     // bars the owner gives (IDialogControls::SetBars) in a sunken white box
};

// A rectangle in dialog units: left, top, width, height.
struct DialogUnitRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct ControlTemplate {
    ControlKind kind = ControlKind::PushButton;
    int id = -1;  // -1: a control nobody asks about (group boxes, most icons)
    std::string text;
    DialogUnitRect rect;
    bool isDefault = false;   // push button: Return presses it; drawn with a black frame
    bool groupStart = false;  // radio button: begins a new group (and tab stop)
    bool disabled = false;    // starts disabled
    int item = 0;             // icon: the item number in module 0
    int rangeMin = 0;         // slider: first range (the owner may change it at start)
    int rangeMax = 100;
    bool notify = false;      // slider: tell the owner of every change by mouse release or arrow key
};

struct MenuItemTemplate {
    std::string text;  // "&Print Setup..."
    int id = 0;        // command number given to the owner's OnMenu
};

struct MenuTemplate {
    std::string text;  // "&File"
    std::vector<MenuItemTemplate> items;
};

struct DialogTemplate {
    std::string caption;  // empty: no caption bar
    int width = 0;        // client area, dialog units
    int height = 0;
    std::string fontFace = "MS Sans Serif";
    int fontPoints = 8;
    std::vector<MenuTemplate> menus;  // empty: no menu bar
    std::vector<ControlTemplate> controls;
};
