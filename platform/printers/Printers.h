// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printers the system knows, for the title's printer set-up. On the desktop this
// is libcups: every destination (a queue, or "queue/instance" for an instance) with
// its driver and port as "driver,port" in the classic device-list form, where the
// driver is "cups" and the port the queue's device URI. Nothing here prints.
//
// Called on the user-interface thread by the printer set-up only. The headless twin
// (HeadlessPrinters.h) answers the list a test or script gave it and records each
// time it was asked.

#include <memory>
#include <string>
#include <vector>

namespace platform {

struct PrinterDevice {
    std::string name;
    // "driver,port"; "**NONE**" marks a device without a usable driver or port.
    std::string entry;
    bool isDefault = false;
    bool operator==(const PrinterDevice&) const = default;
};

struct PrinterList {
    // False when no print server could be reached; devices is then empty.
    bool serverReachable = false;
    std::vector<PrinterDevice> devices;
    bool operator==(const PrinterList&) const = default;
};

class IPrinters {
public:
    virtual ~IPrinters() = default;
    virtual PrinterList List() = 0;
};

// The CUPS destinations of the default server.
std::unique_ptr<IPrinters> MakeCupsPrinters();

}  // namespace platform
