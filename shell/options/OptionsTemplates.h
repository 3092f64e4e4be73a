// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The adult options' dialogs as templates: "Adult Options" (206, with menu 230),
// "Single Switch Input Options" (222) and the about box (239).

#include "dialog/DialogTemplate.h"

DialogTemplate AdultOptionsTemplate();
DialogTemplate SwitchOptionsTemplate();
// The about box: no caption, one default "OK"; its size follows its picture when it
// runs. Its version line is the text control kAboutVersionText.
DialogTemplate AboutBoxTemplate(const std::string& versionText);
inline constexpr int kAboutVersionText = 240;
