// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the stored printer is still installed, where the printer set-up starts,
// and what a chosen printer leaves in the preference fields.

#include <gtest/gtest.h>

#include "shell/options/PrinterRule.h"

namespace {

using platform::PrinterDevice;

// Builds stored preference fields from the three strings the rule compares; every other member
// keeps whatever a fresh PrinterFields holds.
PrinterFields Stored(std::string driver, std::string device, std::string port) {
    PrinterFields fields;
    fields.driver = std::move(driver);
    fields.device = std::move(device);
    fields.port = std::move(port);
    return fields;
}

// Each entry's second string is "driver,port" and the flag marks the default, so Office at index 1
// is the default; "**NONE**" has no comma, so the Broken entry has no port.
const std::vector<PrinterDevice> kDevices = {
    {"Laser", "cups,usb://Maker/Laser", false},
    {"Office", "cups,ipp://office.local/ipp", true},
    {"Broken", "**NONE**", false},
};

// PortOfEntry takes what follows the first comma with leading blanks skipped, giving "" when there
// is no comma or only blanks follow; DriverOfEntry takes what precedes the comma, or the whole
// string when there is none.
TEST(PrinterRuleTest, EntryParts) {
    EXPECT_EQ(PortOfEntry("cups,usb://x"), "usb://x");
    EXPECT_EQ(PortOfEntry("drv,   LPT1:"), "LPT1:");
    EXPECT_EQ(PortOfEntry("drv,a,b"), "a,b");  // only the first comma divides
    EXPECT_EQ(PortOfEntry("drv,   "), "");
    EXPECT_EQ(PortOfEntry("no comma"), "");
    EXPECT_EQ(DriverOfEntry("cups,usb://x"), "cups");
    EXPECT_EQ(DriverOfEntry("alone"), "alone");
}

TEST(PrinterRuleTest, StoredPrinterStillInstalled) {
    struct Case {
        const char* what;
        PrinterFields stored;
        bool installed;
    };
    // A 32-character device name is refused, so the allowed length lies below 32.
    const std::string long32(32, 'x');
    // Name and port match without regard to case; a driver of 8 characters matches but 9 does not;
    // an entry without a port matches nothing, not even an empty stored port.
    const Case cases[] = {
        {"same name and port", Stored("cups", "Laser", "usb://Maker/Laser"), true},
        {"name and port without regard to case", Stored("cups", "LASER", "USB://maker/laser"), true},
        {"the port changed", Stored("cups", "Laser", "usb://Maker/Laser2"), false},
        {"no such device", Stored("cups", "Gone", "usb://Maker/Laser"), false},
        {"a device without an entry", Stored("cups", "Broken", ""), false},
        {"driver of 8 characters", Stored("abcdefgh", "Laser", "usb://Maker/Laser"), true},
        {"driver longer than 8", Stored("abcdefghi", "Laser", "usb://Maker/Laser"), false},
        {"device name too long", Stored("cups", long32, "usb://Maker/Laser"), false},
        {"nothing stored", Stored("", "", ""), false},
    };
    // The case's text is printed with any failure, naming which case broke.
    for (const Case& c : cases) EXPECT_EQ(StoredPrinterInstalled(c.stored, kDevices), c.installed) << c.what;
}

TEST(PrinterRuleTest, ThePortIsComparedAfterTheFirstCommaWithBlanksSkipped) {
    // The entry's port is "LPT1:" once the two blanks after the comma are skipped.
    const std::vector<PrinterDevice> classic = {{"HP", "HPPCL5MS,  LPT1:", false}};
    EXPECT_TRUE(StoredPrinterInstalled(Stored("HPPCL5MS", "hp", "lpt1:"), classic));
    // Blanks are skipped only in the entry, so a stored port that starts with blanks never
    // matches.
    EXPECT_FALSE(StoredPrinterInstalled(Stored("HPPCL5MS", "hp", "  LPT1:"), classic));
}

TEST(PrinterRuleTest, TheSetUpStartsFromTheStoredPrinterOnlyWhenItIsInstalled) {
    // Laser is found at index 0 even though the stored name differs in case.
    EXPECT_EQ(StartingPrinter(Stored("cups", "laser", "usb://Maker/Laser"), kDevices), 0u);
    // A stored printer whose port changed is not used: the default printer is.
    EXPECT_EQ(StartingPrinter(Stored("cups", "Laser", "usb://Maker/Other"), kDevices), 1u);
    // Nothing stored matches nothing, so the set-up starts at the default, index 1.
    EXPECT_EQ(StartingPrinter(Stored("", "", ""), kDevices), 1u);
    const std::vector<PrinterDevice> noDefault = {kDevices[0], kDevices[2]};
    // Without a default, the set-up starts at the first printer.
    EXPECT_EQ(StartingPrinter(Stored("", "", ""), noDefault), 0u);
    // An empty list gives no starting printer at all.
    EXPECT_EQ(StartingPrinter(Stored("cups", "Laser", "usb://Maker/Laser"), {}), std::nullopt);
}

TEST(PrinterRuleTest, AChosenPrinterFillsTheFieldsSoItIsFoundAgain) {
    PrinterFields fields = FieldsOfPrinter(kDevices[1]);
    EXPECT_EQ(fields.driver, "cups");
    EXPECT_EQ(fields.device, "Office");
    EXPECT_EQ(fields.port, "ipp://office.local/ipp");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(fields.mode.data())), "Office");
    // Chosen fields pass the same rule the next start applies, so the choice survives a restart.
    EXPECT_TRUE(StoredPrinterInstalled(fields, kDevices));
    EXPECT_EQ(StartingPrinter(fields, kDevices), 1u);
}

}  // namespace
