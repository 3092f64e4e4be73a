// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three layouts of the direction buttons, indexed by ButtonState: free walk's
// (every button), guided walk's compass arrows and its forward-and-turns. Each says
// which buttons it shows in what order, the order the scanner offers them in, the
// panel drawn behind them and the help sound that explains them.

#include <cstdint>
#include <span>

#include "activity/PanelButton.h"

struct ButtonLayout {
    // A button offered to the scanner, with the highlight's horizontal offset.
    struct ScanPlace {
        int index;
        int dx;
    };
    int16_t state;
    std::span<const int> buttons;
    std::span<const ScanPlace> scanOrder;
    // The panel behind the buttons (kNoSprite: none) and its place.
    int16_t panel, panelX, panelY;
    int16_t helpSound;
};

const ButtonLayout& LayoutFor(int16_t state);
