// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sound effects made directly, where a few lines of synthesis sound softer and
// more fitting than an instrument: a step's gentle pat, a bump's friendly boing,
// the swish of turning round, a button's pop, a footprint's tap and a slide
// whistle. Deterministic (fixed noise seed), mono, -1..1, at the given rate.

#include <string>
#include <vector>

namespace databuilder {

enum class Effect { StepPat, Boing, QuarterSwish, HalfSwish, ButtonPop, FootprintTap, SlideWhistle };

std::vector<float> SynthesiseEffect(Effect effect, int sampleRate);

// The effect named in the sound table ("step-pat", "boing", ...); false when unknown.
bool EffectByName(const std::string& name, Effect& out);

}  // namespace databuilder
