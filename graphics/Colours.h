// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title's fixed colour codes and nearest-colour search over palette entries.

#include <span>

#include "base/Types.h"

// Colour of a code 0..14; codes without a colour of their own are black.
Rgb ColourOfCode(int code);

// Index in first..last whose colour is nearest to colour (squared distance, first
// index on ties), counting only distances below 3 * 255^2; -1 when none qualifies,
// including an empty or out-of-range span.
int NearestColourIn(std::span<const Rgb> entries, Rgb colour, int first, int last);
