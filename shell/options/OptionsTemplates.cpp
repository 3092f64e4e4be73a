#include "shell/options/OptionsTemplates.h"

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

ControlTemplate Group(const char* text, DialogUnitRect rect) {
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

// Menu 230.
std::vector<MenuTemplate> OptionsMenu() {
    return {
        {"&File", {{"&Print Setup...", kMenuPrintSetup}, {"&Return to Module", kMenuReturn}, {"&Exit", kMenuExit}}},
        {"&Help", {{"&Contents", kMenuContents}, {"&About...", kMenuAbout}}},
    };
}

}  // namespace

DialogTemplate AdultOptionsTemplate() {
    DialogTemplate d;
    d.caption = "Adult Options";
    d.width = 292;
    d.height = 176;
    d.menus = OptionsMenu();
    d.controls = {
        Push(kOk, "&OK", {5, 150, 56, 16}, true),
        Push(kCancel, "&Cancel", {70, 150, 56, 16}),
        Push(kHelp, "H&elp", {135, 150, 56, 16}),
        Push(kExit, "E&xit", {240, 150, 44, 16}),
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
        // A row below the four groups: the words of every spoken line on screen.
        Group("Captions", {5, 114, 135, 28}),
        Radio(kCaptionsOn, "On", {45, 127, 24, 10}, true),
        Radio(kCaptionsOff, "Off", {85, 127, 24, 10}),
    };
    return d;
}

DialogTemplate SwitchOptionsTemplate() {
    DialogTemplate d;
    d.caption = "Single Switch Input Options";
    d.width = 142;
    d.height = 176;
    d.controls = {
        Push(kOk, "OK", {12, 153, 52, 16}, true),
        Push(kCancel, "Cancel", {77, 153, 52, 16}),
        Group("Scan Rate", {5, 5, 130, 52}),
        Slider(kScanRateSlider, {20, 20, 100, 15}, kScanRateMaximum, false),
        Group("Scan Progression", {5, 60, 130, 50}),
        Radio(kAutomaticProgression, "Automatic Progression", {15, 75, 88, 10}, true),
        Radio(kSwitchProgression, "Switch Activated Progression", {15, 90, 112, 10}),
        // Each target's name said as the highlight reaches it.
        Group("Speak each choice", {5, 113, 130, 34}),
        Radio(kSpeakOn, "On", {15, 128, 24, 10}, true),
        Radio(kSpeakOff, "Off", {55, 128, 24, 10}),
    };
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
