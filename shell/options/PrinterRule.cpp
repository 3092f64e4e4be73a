// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/options/PrinterRule.h"

#include <algorithm>
#include <cctype>

namespace {

// A driver name longer than this makes the stored printer count as not installed, even when it
// would fit its field.
constexpr size_t kDriverNameLimit = 8;
constexpr const char* kNoDevice = "**NONE**";

// Lengths are compared first, then each pair of characters after lowering both; the cast to
// unsigned char keeps std::tolower defined for negative chars, so "LPT1:" equals "lpt1:".
bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A text field of `size` bytes holds at most size - 1 characters and its terminator.
bool FitsField(const std::string& text, size_t size) { return text.size() < size; }

// All three names must fit their preference fields, and the driver must also keep to
// kDriverNameLimit.
bool NamesFit(const PrinterFields& fields) {
    return fields.driver.size() <= kDriverNameLimit && FitsField(fields.driver, GeneralPrefs::kPrinterDriverSize) &&
           FitsField(fields.device, GeneralPrefs::kPrinterDeviceSize) &&
           FitsField(fields.port, GeneralPrefs::kPrinterPortSize);
}

// The port is taken from the device's entry and not from the stored entry: an entry "PSCRIPT,
// LPT1:" matches a stored port "lpt1:" through PortOfEntry and the case-blind compare.
bool IsStoredDevice(const PrinterFields& stored, const platform::PrinterDevice& device) {
    return EqualIgnoringCase(device.name, stored.device) && device.entry != kNoDevice &&
           EqualIgnoringCase(PortOfEntry(device.entry), stored.port);
}

}  // namespace

// "drv,  usb" gives "usb", "drv,   " and "drv" both give an empty port; trailing blanks are kept.
std::string PortOfEntry(const std::string& entry) {
    const size_t comma = entry.find(',');
    if (comma == std::string::npos) return {};
    const size_t start = entry.find_first_not_of(' ', comma + 1);
    return start == std::string::npos ? std::string() : entry.substr(start);
}

// With no comma, find answers npos and substr keeps the whole entry as the driver.
std::string DriverOfEntry(const std::string& entry) { return entry.substr(0, entry.find(',')); }

bool StoredPrinterInstalled(const PrinterFields& stored, std::span<const platform::PrinterDevice> devices) {
    // An empty stored device name is never matched, even by a device whose name is also empty.
    if (stored.device.empty() || !NamesFit(stored)) return false;
    return std::any_of(devices.begin(), devices.end(),
                       [&](const platform::PrinterDevice& device) { return IsStoredDevice(stored, device); });
}

// When several devices match the stored one, the first in list order wins; likewise the first
// flagged default.
std::optional<size_t> StartingPrinter(const PrinterFields& stored, std::span<const platform::PrinterDevice> devices) {
    if (devices.empty()) return std::nullopt;
    if (StoredPrinterInstalled(stored, devices)) {
        for (size_t i = 0; i < devices.size(); ++i)
            if (IsStoredDevice(stored, devices[i])) return i;
    }
    for (size_t i = 0; i < devices.size(); ++i)
        if (devices[i].isDefault) return i;
    return 0;
}

PrinterFields FieldsOfPrinter(const platform::PrinterDevice& device) {
    PrinterFields fields;
    fields.driver = DriverOfEntry(device.entry);
    fields.device = device.name;
    fields.port = PortOfEntry(device.entry);
    // At most kPrinterDeviceSize - 1 name bytes go to the mode record, leaving its last byte for
    // the terminator; the driver, device and port fields themselves are not cut here.
    const size_t nameBytes = std::min(device.name.size(), GeneralPrefs::kPrinterDeviceSize - 1);
    std::copy_n(device.name.begin(), nameBytes, fields.mode.begin());
    return fields;
}
