// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The headless printer list answers the list a test or script gave it and records
// each time it was asked.

#include <utility>

#include "platform/printers/Printers.h"

namespace platform {

class HeadlessPrinters final : public IPrinters {
public:
    PrinterList List() override {
        ++listCount_;
        return given_;
    }
    // What List answers from now on; until given, no server is reachable.
    void Give(PrinterList list) { given_ = std::move(list); }
    int ListCount() const { return listCount_; }

private:
    PrinterList given_;
    int listCount_ = 0;
};

}  // namespace platform
