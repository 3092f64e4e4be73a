// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/options/PrinterSetup.h"

#include <algorithm>
#include <optional>

#include "shell/options/PrinterRule.h"

namespace {

// Both the spacing of the radio lines and of the two message lines of an empty list.
constexpr int kLineHeight = 12;  // dialog units per listed printer
constexpr int kWidth = 220;

// The suffix is only for display; matching goes by device.name.
std::string DeviceLabel(const platform::PrinterDevice& device) {
    return device.isDefault ? device.name + " (default)" : device.name;
}

// The message of a list without printers.
std::string EmptyListText(const platform::PrinterList& list) {
    // A list may be empty either because the server could not be reached or because it lists no
    // printer; the flag picks the message.
    return list.serverReachable ? "No printer is installed." : "No print server (CUPS) could be reached.";
}

// Every button has the same 50 by 14 size; only its place and default flag vary.
ControlTemplate Button(int id, std::string text, int x, int y, bool isDefault) {
    ControlTemplate button;
    button.kind = ControlKind::PushButton;
    button.id = id;
    button.text = std::move(text);
    button.rect = {x, y, 50, 14};
    button.isDefault = isDefault;
    return button;
}

// A full-width line with a 10-unit margin on each side.
ControlTemplate Text(std::string text, int y) {
    ControlTemplate line;
    line.kind = ControlKind::Text;
    line.text = std::move(text);
    line.rect = {10, y, kWidth - 20, 10};
    return line;
}

// Devices past the cap get no radio button, and both OnStart and CheckedPrinter use this same
// count, so they can never be checked or chosen.
size_t ListedCount(const platform::PrinterList& list) {
    return std::min(list.devices.size(), kPrinterSetupMaxListed);
}

// Holds references to the list and the fields, so it must not outlive them; RunPrinterSetup keeps
// both alive across the run.
class PrinterSetupOwner final : public IDialogOwner {
public:
    PrinterSetupOwner(const platform::PrinterList& list, PrinterFields& fields) : list_(list), fields_(fields) {}

    void OnStart(IDialogControls& controls) override {
        const size_t count = ListedCount(list_);
        // With an empty list there are no radio buttons to check.
        if (count == 0) return;
        size_t start = StartingPrinter(fields_, list_.devices).value_or(0);
        // StartingPrinter looks at the whole list, so a stored printer at index 14 would be off
        // the dialog; the first listed printer is then checked instead.
        if (start >= count) start = 0;
        // With 3 printers and start 1 this checks button 301 within 300..302.
        controls.CheckRadio(kFirstPrinterButton, kFirstPrinterButton + int(count) - 1,
                            kFirstPrinterButton + int(start));
    }
    void OnCommand(IDialogControls& controls, int id) override {
        // The checked radio must be read before End, while the controls are still there; Cancel
        // (2) leaves chosen_ empty.
        if (id == 1) chosen_ = CheckedPrinter(controls);
        if (id == 1 || id == 2) controls.End(id);
    }
    // Fields change only after OK with a checked printer; OK on an empty list finds no radio and
    // returns false, so the stored fields stay.
    bool Choose() {
        if (!chosen_) return false;
        fields_ = FieldsOfPrinter(list_.devices[*chosen_]);
        return true;
    }

private:
    std::optional<size_t> CheckedPrinter(const IDialogControls& controls) const {
        for (size_t i = 0; i < ListedCount(list_); ++i)
            if (controls.IsChecked(kFirstPrinterButton + int(i))) return i;
        return std::nullopt;
    }

    const platform::PrinterList& list_;
    PrinterFields& fields_;
    std::optional<size_t> chosen_;
};

}  // namespace

DialogTemplate PrinterSetupTemplate(const platform::PrinterList& list) {
    DialogTemplate dialog;
    dialog.caption = "Print Setup";
    dialog.width = kWidth;
    const size_t count = ListedCount(list);
    int y = 8;
    if (count == 0) {
        dialog.controls.push_back(Text(EmptyListText(list), y));
        dialog.controls.push_back(Text("The printer setting stays as it was.", y + kLineHeight));
        // 8 + 24 + 8 puts the lone OK button at 40.
        y += 2 * kLineHeight + 8;
        dialog.controls.push_back(Button(1, "OK", (kWidth - 50) / 2, y, true));
    } else {
        ControlTemplate group;
        group.kind = ControlKind::GroupBox;
        group.text = "Printer";
        // Tall enough for all radios plus room for the caption: 3 printers give 54, with radios at
        // 18, 30 and 42.
        group.rect = {5, 5, kWidth - 10, int(count) * kLineHeight + 18};
        dialog.controls.push_back(group);
        for (size_t i = 0; i < count; ++i) {
            ControlTemplate radio;
            radio.kind = ControlKind::RadioButton;
            radio.id = kFirstPrinterButton + int(i);
            radio.text = DeviceLabel(list.devices[i]);
            radio.rect = {15, 18 + int(i) * kLineHeight, kWidth - 30, 10};
            // Only the first radio starts a group, so all the printers form one exclusive set.
            radio.groupStart = i == 0;
            dialog.controls.push_back(radio);
        }
        // The buttons go 8 units below the group box: 5 + 54 + 8 = 67 for 3 printers.
        y = group.rect.y + group.rect.height + 8;
        dialog.controls.push_back(Button(1, "OK", kWidth / 2 - 60, y, true));
        dialog.controls.push_back(Button(2, "Cancel", kWidth / 2 + 10, y, false));
    }
    // The button's 14 units plus a 6-unit margin: a button row at 67 makes the dialog 87 high.
    dialog.height = y + 14 + 6;
    return dialog;
}

bool RunPrinterSetup(platform::IPrinters& printers, PrinterFields& fields, const DialogRunner& run) {
    const platform::PrinterList list = printers.List();
    PrinterSetupOwner owner(list, fields);
    // The id the dialog ends with is not used; the owner's recorded choice decides the result.
    run(PrinterSetupTemplate(list), owner);
    return owner.Choose();
}
