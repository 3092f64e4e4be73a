// SPDX-License-Identifier: GPL-3.0-or-later
// The printer set-up dialog over the platform's printer list, run against a record
// of the controls: where it starts, what OK and Cancel keep, and what it says when
// there is no server or no printer.

#include <gtest/gtest.h>

#include "platform/printers/HeadlessPrinters.h"
#include "shell/options/PrinterSetup.h"
#include "tests/shell/options/DialogRecord.h"

namespace {

using platform::PrinterDevice;
using platform::PrinterList;
using test::ScriptedDialogs;

const PrinterList kTwoPrinters{true,
                               {{"Laser", "cups,usb://Maker/Laser", false},
                                {"Office", "cups,ipp://office.local/ipp", true}}};

// Gathers, in template order, the text of every control of one kind, so labels can be compared as
// a list.
std::vector<std::string> Texts(const DialogTemplate& dialog, ControlKind kind) {
    std::vector<std::string> texts;
    for (const ControlTemplate& c : dialog.controls)
        if (c.kind == kind) texts.push_back(c.text);
    return texts;
}

// Sets a first mode byte so that the stored fields are not a fresh, empty set.
PrinterFields StoredLaser(const std::string& port) {
    PrinterFields fields;
    fields.driver = "cups";
    fields.device = "Laser";
    fields.port = port;
    fields.mode[0] = 'L';
    return fields;
}

TEST(PrinterSetupTest, ListsThePrintersWithTheDefaultMarked) {
    DialogTemplate dialog = PrinterSetupTemplate(kTwoPrinters);
    EXPECT_EQ(dialog.caption, "Print Setup");
    // Only the default printer's label gets the " (default)" suffix.
    EXPECT_EQ(Texts(dialog, ControlKind::RadioButton), (std::vector<std::string>{"Laser", "Office (default)"}));
    EXPECT_EQ(Texts(dialog, ControlKind::PushButton), (std::vector<std::string>{"OK", "Cancel"}));
}

TEST(PrinterSetupTest, StartsAtTheStoredPrinterOnlyWhileItsPortIsTheSame) {
    platform::HeadlessPrinters printers;
    printers.Give(kTwoPrinters);
    ScriptedDialogs dialogs;
    PrinterFields same = StoredLaser("usb://Maker/Laser");
    RunPrinterSetup(printers, same, dialogs.Runner());
    // startChecks holds the radio buttons checked when the dialog starts; Laser's unchanged port
    // selects the first button.
    EXPECT_EQ(dialogs.startChecks, std::set<int>{kFirstPrinterButton});

    ScriptedDialogs moved;
    PrinterFields changed = StoredLaser("usb://Maker/Laser-2");
    // With Laser's port changed, the set-up falls back to the default, Office, one button further
    // on.
    RunPrinterSetup(printers, changed, moved.Runner());
    EXPECT_EQ(moved.startChecks, std::set<int>{kFirstPrinterButton + 1});
    EXPECT_EQ(printers.ListCount(), 2);
}

TEST(PrinterSetupTest, OkKeepsTheChosenPrinterAndCancelKeepsTheStoredOne) {
    platform::HeadlessPrinters printers;
    printers.Give(kTwoPrinters);
    // Command 1 ends the dialog with OK and 2 with Cancel; RunPrinterSetup returns true only for
    // OK.
    for (int end : {1, 2}) {
        ScriptedDialogs dialogs;
        dialogs.user = [end](test::ControlRecord& controls, IDialogOwner& owner) {
            // The scripted user checks Office, the second of the two printer buttons, so OK keeps
            // a choice that differs from the stored Laser.
            controls.CheckRadio(kFirstPrinterButton, kFirstPrinterButton + 1, kFirstPrinterButton + 1);
            owner.OnCommand(controls, end);
        };
        PrinterFields fields = StoredLaser("usb://Maker/Laser");
        const PrinterFields before = fields;
        EXPECT_EQ(RunPrinterSetup(printers, fields, dialogs.Runner()), end == 1);
        if (end == 1) {
            EXPECT_EQ(fields.device, "Office");
            EXPECT_EQ(fields.driver, "cups");
            EXPECT_EQ(fields.port, "ipp://office.local/ipp");
        } else {
            // Cancel leaves every field as it was, even after Office was checked.
            EXPECT_EQ(fields, before);
        }
    }
}

TEST(PrinterSetupTest, NoServerOrNoPrinterIsSaidAndTheStoredFieldsStay) {
    struct Case {
        PrinterList list;
        const char* says;
    };
    // A server that cannot be reached and a reachable server with no printers each show their own
    // message.
    for (const Case& c : {Case{PrinterList{false, {}}, "No print server (CUPS) could be reached."},
                          Case{PrinterList{true, {}}, "No printer is installed."}}) {
        platform::HeadlessPrinters printers;
        printers.Give(c.list);
        ScriptedDialogs dialogs;
        // The user presses OK, yet RunPrinterSetup still returns false and the fields stay as they
        // were.
        dialogs.user = [](test::ControlRecord& controls, IDialogOwner& owner) { owner.OnCommand(controls, 1); };
        PrinterFields fields = StoredLaser("usb://Maker/Laser");
        const PrinterFields before = fields;
        EXPECT_FALSE(RunPrinterSetup(printers, fields, dialogs.Runner()));
        EXPECT_EQ(fields, before);
        // Only the message dialog is shown: its first text control carries the message, and it has
        // no printer buttons.
        ASSERT_EQ(dialogs.shown.size(), 1u);
        const auto texts = Texts(dialogs.shown[0], ControlKind::Text);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0], c.says);
        EXPECT_TRUE(Texts(dialogs.shown[0], ControlKind::RadioButton).empty());
    }
}

TEST(PrinterSetupTest, ALongListShowsItsFirstPrinters) {
    PrinterList many{true, {}};
    // Twenty printers with the default at index 15.
    for (int i = 0; i < 20; ++i) many.devices.push_back({"P" + std::to_string(i), "cups,usb://p", i == 15});
    EXPECT_EQ(Texts(PrinterSetupTemplate(many), ControlKind::RadioButton).size(), kPrinterSetupMaxListed);
    // The default lies beyond the listed ones: the set-up starts at the first.
    platform::HeadlessPrinters printers;
    printers.Give(many);
    ScriptedDialogs dialogs;
    // Empty fields match no printer, and the default is not among the listed buttons, so the first
    // button is checked.
    PrinterFields none;
    RunPrinterSetup(printers, none, dialogs.Runner());
    EXPECT_EQ(dialogs.startChecks, std::set<int>{kFirstPrinterButton});
}

}  // namespace
