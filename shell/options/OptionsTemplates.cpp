// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/options/OptionsTemplates.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "base/Cp1252.h"
#include "titledata/Languages.h"

#include "shell/options/OnOffGroups.h"
#include "shell/options/OptionsDialog.h"

using namespace options_id;

namespace {

ControlTemplate Push(int id, const char* text, DialogUnitRect rect, bool isDefault = false) {
    ControlTemplate c;
    c.kind = ControlKind::PushButton;
    c.id = id;
    c.text = text;
    c.rect = rect;
    c.isDefault = isDefault;
    return c;
}

ControlTemplate Radio(int id, const char* text, DialogUnitRect rect, bool groupStart = false) {
    ControlTemplate c;
    c.kind = ControlKind::RadioButton;
    c.id = id;
    c.text = text;
    c.rect = rect;
    c.groupStart = groupStart;
    return c;
}

ControlTemplate Group(std::string_view text, DialogUnitRect rect) {
    ControlTemplate c;
    c.kind = ControlKind::GroupBox;
    c.text = text;
    c.rect = rect;
    return c;
}

ControlTemplate Icon(int id, int item, DialogUnitRect rect) {
    ControlTemplate c;
    c.kind = ControlKind::Icon;
    c.id = id;
    c.item = item;
    c.rect = rect;
    return c;
}

ControlTemplate Slider(int id, DialogUnitRect rect, int maximum, bool notify) {
    ControlTemplate c;
    c.kind = ControlKind::Slider;
    c.id = id;
    c.rect = rect;
    c.rangeMin = 0;
    c.rangeMax = maximum;
    c.notify = notify;
    return c;
}

// Where a dialog puts the groups of the title's options: one below the other from
// `top`, each `height` high and `gap` apart, at `left` and `width`; a switch's "On"
// and "Off" at onX and offX, another group's choices side by side from onX, each
// as wide as its caption; radioDown below the group's top. The first `perColumn`
// groups stand there; the others in a column of their own to the right of the
// dialog as it was, from columnTop, each columnWidth wide, the dialog widened to
// hold them. The controls at or below buttonsTop (the push buttons along the
// bottom) and the dialog's bottom move down so that the buttons stand buttonsGap
// below the last group of the first column.
struct OnOffPlaces {
    int left;
    int width;
    int top;
    int height;
    int gap;
    int onX;
    int offX;
    int radioDown;
    int buttonsTop;
    int buttonsGap;
    size_t perColumn = 1000;
    int columnTop = 5;
    int columnWidth = 0;
    // Where the column of the groups after the first perColumn stands inside the
    // dialog; 0: to the right of the dialog as it was, which is widened.
    int columnLeft = 0;
};

constexpr int kOnOffRadioWidth = 24;
constexpr int kOnOffRadioHeight = 10;
constexpr int kChoiceGap = 4;

// A radio button with its caption: the circle and the words, by the dialog font's
// average width (4 units a letter) with room to spare.
int ChoiceWidth(std::string_view caption) { return 14 + static_cast<int>(caption.size()) * 9 / 2; }

void AddGroup(DialogTemplate& d, size_t row, DialogUnitRect box, const OnOffPlaces& at, int dx) {
    const StoredOption& option = kStoredOptions[row];
    const int radioY = box.y + at.radioDown;
    d.controls.push_back(Group(option.caption, box));
    const std::vector<GroupChoice> choices = ChoicesOf(option);
    int x = at.onX + dx;
    for (size_t i = 0; i < choices.size(); ++i) {
        const int id = FirstChoiceId(row) + static_cast<int>(i);
        const bool onOff = option.choices.empty();
        const int width = onOff ? kOnOffRadioWidth : ChoiceWidth(choices[i].caption);
        if (onOff && i == 1) x = at.offX + dx;
        d.controls.push_back(Radio(id, std::string(choices[i].caption).c_str(), {x, radioY, width, kOnOffRadioHeight},
                                   i == 0));
        x += width + kChoiceGap;
    }
}

void AddOnOffGroups(DialogTemplate& d, StoredOption::Dialog dialog, const OnOffPlaces& at) {
    const std::vector<size_t> rows = OnOffRowsOf(dialog);
    if (rows.empty()) return;
    const int first = static_cast<int>(std::min(rows.size(), at.perColumn));
    const int bottom = at.top + first * at.height + (first - 1) * at.gap;
    const int shift = bottom + at.buttonsGap - at.buttonsTop;
    for (ControlTemplate& c : d.controls) {
        if (c.rect.y >= at.buttonsTop) c.rect.y += shift;
    }
    d.height += shift;
    const bool inside = at.columnLeft > 0;
    const int columnLeft = inside ? at.columnLeft : d.width;
    int y = at.top;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i < at.perColumn) {
            AddGroup(d, rows[i], {at.left, y, at.width, at.height}, at, 0);
            y += at.height + at.gap;
            continue;
        }
        const int columnY = at.columnTop + static_cast<int>(i - at.perColumn) * (at.height + at.gap);
        AddGroup(d, rows[i], {columnLeft, columnY, at.columnWidth, at.height}, at, columnLeft - at.left);
        if (inside) continue;
        d.width = columnLeft + at.columnWidth + at.left;
        d.height = std::max(d.height, columnY + at.height + at.gap + 5);
    }
}

// Moves the controls at or below the OK button (the push buttons along the bottom)
// and the dialog's bottom down, when needed, so that they stand gap below `above`.
void KeepButtonsBelow(DialogTemplate& d, int above, int gap) {
    int buttonsTop = d.height;
    for (const ControlTemplate& c : d.controls) {
        if (c.id == kOk) buttonsTop = c.rect.y;
    }
    const int shift = above + gap - buttonsTop;
    if (shift <= 0) return;
    for (ControlTemplate& c : d.controls) {
        if (c.rect.y >= buttonsTop) c.rect.y += shift;
    }
    d.height += shift;
}

// The language group at (left, top), width wide: "Automatic" (the computer's
// language) on the first line, then every language in its own name, two to a line.
// Answers the group's bottom.
int AddLanguageGroup(DialogTemplate& d, int left, int top, int width) {
    constexpr int kLine = 11;
    constexpr int kFirstLine = 13;
    const int columnWidth = (width - 20) / 2;
    d.controls.push_back(Group("Language", {left, top, width, 0}));
    const size_t group = d.controls.size() - 1;
    d.controls.push_back(Radio(kAutomaticLanguage, "Automatic", {left + 10, top + kFirstLine, columnWidth, 10}, true));
    int line = 1;
    for (size_t i = 0; i < std::size(titledata::kLanguages); ++i) {
        const int column = static_cast<int>(i % 2);
        const std::string name = base::Utf8ToCp1252(titledata::kLanguages[i].name).value_or("?");
        d.controls.push_back(Radio(kAutomaticLanguage + 1 + static_cast<int>(i), "",
                                   {left + 10 + column * columnWidth, top + kFirstLine + line * kLine, columnWidth, 10}));
        d.controls.back().text = name;
        if (column == 1) ++line;
    }
    if (std::size(titledata::kLanguages) % 2 == 1) ++line;
    const int height = kFirstLine + line * kLine + 2;
    d.controls[group].rect.height = height;
    return top + height;
}

// Menu 230.
std::vector<MenuTemplate> OptionsMenu() {
    return {
        {"&File",
         {{"&Print Setup...", kMenuPrintSetup},
          {"Pro&gress...", kMenuProgress},
          {"&Return to Module", kMenuReturn},
          {"&Exit", kMenuExit}}},
        {"&Help", {{"&Contents", kMenuContents}, {"&About...", kMenuAbout}}},
    };
}

}  // namespace

DialogTemplate AdultOptionsTemplate() {
    DialogTemplate d;
    d.caption = "Adult Options";
    d.width = 292;
    d.height = 151;
    d.menus = OptionsMenu();
    d.controls = {
        Push(kOk, "&OK", {5, 125, 56, 16}, true),
        Push(kCancel, "&Cancel", {70, 125, 56, 16}),
        Push(kHelp, "H&elp", {135, 125, 56, 16}),
        Push(kExit, "E&xit", {240, 125, 44, 16}),
        Group("Sound Volume", {5, 5, 135, 50}),
        Icon(kVolumeIcon, 205, {15, 20, 18, 20}),
        Radio(kDefaultVolume, "Use Default Volume", {45, 20, 80, 10}, true),
        Radio(kCustomVolume, "", {45, 35, 8, 10}),
        Slider(kVolumeSlider, {55, 35, 76, 16}, kVolumeSteps, true),
        Group("Printing", {150, 5, 135, 50}),
        Icon(-1, 202, {160, 20, 18, 20}),
        Radio(kColourPrint, "Color / Grayscale", {195, 20, 70, 8}, true),
        Radio(kColouringBook, "B/W \"Coloring Book\"", {195, 30, 85, 8}),
        Radio(kPrintOff, "Off", {195, 40, 30, 8}),
        Group("Exit Option", {5, 60, 135, 50}),
        Icon(-1, 204, {15, 75, 18, 20}),
        Radio(kAllowExit, "Allow Exit", {45, 75, 44, 10}, true),
        Radio(kNoExit, "No Exit", {45, 90, 36, 10}),
        Group("Single Switch Input", {150, 60, 135, 50}),
        Icon(-1, 201, {160, 75, 18, 20}),
        Radio(kSwitchOn, "On", {195, 75, 24, 10}, true),
        Radio(kSwitchOff, "Off", {195, 90, 24, 10}),
        Push(kSwitchOptions, "Options...", {230, 80, 44, 14}),
    };
    // The switches' groups: three in a column below the four groups, the others on
    // the right below the language; the buttons below them.
    AddOnOffGroups(d, StoredOption::Dialog::Options,
                   {.left = 5, .width = 135, .top = 114, .height = 28, .gap = 4, .onX = 45, .offX = 85,
                    .radioDown = 13, .buttonsTop = 125, .buttonsGap = 8, .perColumn = 3, .columnTop = 178,
                    .columnWidth = 135, .columnLeft = 150});
    // The language beside the switches, right of them; the buttons below both.
    KeepButtonsBelow(d, AddLanguageGroup(d, 150, 114, 135), 8);
    return d;
}

DialogTemplate SwitchOptionsTemplate() {
    DialogTemplate d;
    d.caption = "Single Switch Input Options";
    d.width = 142;
    d.height = 143;
    d.controls = {
        Push(kOk, "OK", {12, 120, 52, 16}, true),
        Push(kCancel, "Cancel", {77, 120, 52, 16}),
        Group("Scan Rate", {5, 5, 130, 52}),
        Slider(kScanRateSlider, {20, 20, 100, 15}, kScanRateMaximum, false),
        Group("Scan Progression", {5, 60, 130, 50}),
        Radio(kAutomaticProgression, "Automatic Progression", {15, 75, 88, 10}, true),
        Radio(kSwitchProgression, "Switch Activated Progression", {15, 90, 112, 10}),
    };
    // Below the progression group, the buttons below them.
    // "Speak each choice" below the progression group, the buttons below it; the
    // scanning settings in a column to the right.
    AddOnOffGroups(d, StoredOption::Dialog::SwitchOptions,
                   {.left = 5, .width = 130, .top = 113, .height = 34, .gap = 3, .onX = 15, .offX = 55,
                    .radioDown = 15, .buttonsTop = 120, .buttonsGap = 6, .perColumn = 1, .columnTop = 5,
                    .columnWidth = 240});
    return d;
}

DialogTemplate AboutBoxTemplate(const std::string& versionText) {
    DialogTemplate d;
    d.width = 160;
    d.height = 80;
    ControlTemplate version;
    version.kind = ControlKind::Text;
    version.id = kAboutVersionText;
    version.text = versionText;
    version.rect = {6, 50, 100, 10};
    d.controls = {Push(kOk, "OK", {100, 56, 50, 14}, true), version};
    return d;
}
