// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colours of the classic three-dimensional look, as indices of the screen's
// static colours (entries 0..9 and 246..255 of every palette the title shows), so
// that a dialog looks the same over whatever scene palette is realised.

#include <cstdint>

namespace dialog_colour {
inline constexpr uint8_t kDarkShadow = 0;    // black: outer shadow edges, window text
inline constexpr uint8_t kText = 0;
inline constexpr uint8_t kCaption = 4;       // navy: the active caption and chosen menu items
inline constexpr uint8_t kFace = 7;          // silver: faces of dialogs and controls
inline constexpr uint8_t kShadow = 248;      // grey: inner shadow edges, disabled text
inline constexpr uint8_t kGreyText = 248;
inline constexpr uint8_t kHighlight = 255;   // white: lit edges
inline constexpr uint8_t kWindow = 255;      // white: inside radio buttons
inline constexpr uint8_t kCaptionText = 255;
inline constexpr uint8_t kChartBar = 4;      // navy: a bar chart's bars
inline constexpr uint8_t kChartPart = 2;     // dark green: the part at a bar's foot
}  // namespace dialog_colour
