// SPDX-License-Identifier: GPL-3.0-or-later
#include <cups/cups.h>

#include "platform/printers/Printers.h"

namespace platform {

namespace {

constexpr const char* kCupsDriver = "cups";

// The queue's device URI names where its jobs go, as the classic port did; a queue
// of a remote server has only its own URI.
std::string PortOf(const cups_dest_t& dest) {
    for (const char* option : {"device-uri", "printer-uri-supported"}) {
        if (const char* value = cupsGetOption(option, dest.num_options, dest.options); value && *value) return value;
    }
    return {};
}

PrinterDevice DeviceOf(const cups_dest_t& dest) {
    PrinterDevice device;
    device.name = dest.name ? dest.name : "";
    if (dest.instance && *dest.instance) device.name += std::string("/") + dest.instance;
    const std::string port = PortOf(dest);
    device.entry = port.empty() ? "**NONE**" : std::string(kCupsDriver) + "," + port;
    device.isDefault = dest.is_default != 0;
    return device;
}

class CupsPrinters final : public IPrinters {
public:
    PrinterList List() override {
        cups_dest_t* dests = nullptr;
        const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
        PrinterList list;
        // An empty answer is "no printer" when the server answered (a client-side status
        // such as "not found"), and "no server" when the connection failed: libcups
        // reports that as a server error (service unavailable).
        list.serverReachable = count > 0 || cupsLastError() < IPP_STATUS_ERROR_INTERNAL;
        for (int i = 0; i < count; ++i) list.devices.push_back(DeviceOf(dests[i]));
        cupsFreeDests(count, dests);
        return list;
    }
};

}  // namespace

std::unique_ptr<IPrinters> MakeCupsPrinters() { return std::make_unique<CupsPrinters>(); }

}  // namespace platform
