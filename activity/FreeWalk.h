// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FreeWalk: the walk with no puzzle. Character A stands aside, every direction
// button is offered, a press moves the walker (or bumps it against the field's
// edge) and a marble stepped on is collected.

#include "activity/WalkMode.h"

class WalkGame;

class FreeWalk final : public WalkMode {
public:
    explicit FreeWalk(WalkGame& game) : game_(game) {}

    const char* TraceName() const override { return "free"; }
    int16_t SwitchName() const override;
    void Show() override;
    void Press(int i) override;
    int16_t HelpSound() const override;
    void AddScanTargets() override;

private:
    void WalkerStep(int i);

    WalkGame& game_;
};
