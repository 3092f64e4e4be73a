// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title's printer set-up: a dialog listing the printers the system knows (the
// default one marked), starting at the stored printer when it is still installed
// and else at the default; OK keeps the chosen one in the printer fields. With no
// print server or no printer it says so and keeps the stored fields. Nothing prints.

#include <functional>

#include "dialog/DialogControls.h"
#include "dialog/DialogTemplate.h"
#include "platform/printers/Printers.h"
#include "shell/options/AdultOptionsModel.h"

// Runs a dialog and answers the id it ended with.
using DialogRunner = std::function<int(const DialogTemplate& dialog, IDialogOwner& owner)>;

// The most printers the dialog lists; the rest are left out (the screen is 480
// pixels high).
inline constexpr size_t kPrinterSetupMaxListed = 12;
// The first printer's radio button; the others follow.
inline constexpr int kFirstPrinterButton = 300;

// The set-up dialog's template for this list.
DialogTemplate PrinterSetupTemplate(const platform::PrinterList& list);

// True when a printer was chosen and stored in fields.
bool RunPrinterSetup(platform::IPrinters& printers, PrinterFields& fields, const DialogRunner& run);
