// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 32 x 32 tile that covers the screen around the view when the display keeps its
// own size: a quiet pattern of soft blue diamonds, rows top first.

#include <vector>

#include "base/Types.h"

std::vector<Rgb> MarginTile();
