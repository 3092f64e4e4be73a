// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which printer the printer set-up starts from, and what a chosen printer leaves in
// the preference fields. A device's entry is "driver,port" as the system's device
// list gives it (platform/printers/Printers.h).

#include <optional>
#include <span>
#include <string>

#include "platform/printers/Printers.h"
#include "shell/options/AdultOptionsModel.h"

// The port part of an entry: after the first comma, leading blanks skipped; empty
// when there is no comma.
std::string PortOfEntry(const std::string& entry);
// The driver part: before the first comma.
std::string DriverOfEntry(const std::string& entry);

// Whether the stored printer is still installed: the list holds a device of the
// stored name (case ignored) whose entry is not "**NONE**" and whose port equals the
// stored port (case ignored), and the stored names fit their fields (driver at most
// 8 characters, device and port at most 31).
bool StoredPrinterInstalled(const PrinterFields& stored, std::span<const platform::PrinterDevice> devices);

// The device the set-up starts from: the stored printer when it is still installed,
// else the system's default printer, else the first device; none for an empty list.
std::optional<size_t> StartingPrinter(const PrinterFields& stored, std::span<const platform::PrinterDevice> devices);

// The fields of a chosen device. The mode record holds the device name in its first
// 32 bytes (terminated, the rest zero), as a device mode record begins.
PrinterFields FieldsOfPrinter(const platform::PrinterDevice& device);
