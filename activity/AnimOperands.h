// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Operands the activity's pictures queue in their animations.

#include <cstdint>

#include "sprites/core/AnimInstr.h"

// The title data's blank sprite: an animation shows it to hide its picture.
inline constexpr int16_t kNoSprite = 2;

// A scene point as AI_MOVE_TO and the other position instructions take it.
inline uint32_t XY(int x, int y) { return CAnimInstr::PackXY(static_cast<int16_t>(x), static_cast<int16_t>(y)); }
