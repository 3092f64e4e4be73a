// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The about box: the title's picture (sprite 100 or 101 of module 0) in the title
// palette as the whole dialog, the version line near its bottom-left corner, OK
// inside its bottom-right corner.

#include <optional>

#include "dialog/DialogControls.h"
#include "shell/options/PrinterSetup.h"

class CVtrEngine;

// Sprite `number` of module 0 drawn into a picture of its size with module 0's
// palette 0; nothing when either cannot be loaded.
std::optional<DialogPicture> LoadAboutPicture(CVtrEngine& engine, int number);

// Where a button of the given rectangle goes: its right edge 20 pixels and its
// bottom edge 15 pixels inside the bottom-right corner of a picture of that size.
Rect AboutOkRect(const Rect& ok, int pictureWidth, int pictureHeight);

// The version line: black, transparent, 10 pixels from the left and 30 up from the
// bottom of the picture.
Rect AboutTextRect(const Rect& text, int pictureWidth, int pictureHeight);

void RunAboutBox(CVtrEngine& engine, int aboutPicture, const DialogRunner& run);
