// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Adult options that change how the activity draws things.

// Whether "Patterns on marbles" is on: every marble wears its colour's pattern.
bool VtrMarblePatterns();
