// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/ProgressTypes.h"

namespace progress {

namespace {

// The order must follow the Outcome enumerators, because both functions below turn an Outcome into
// an index of this array and an index back into an Outcome.
constexpr std::array<std::string_view, 4> kOutcomeNames = {"solved", "walk-switched", "set-switched", "left"};

}  // namespace

std::string_view OutcomeName(Outcome outcome) { return kOutcomeNames[static_cast<size_t>(outcome)]; }

std::optional<Outcome> OutcomeNamed(std::string_view name) {
    for (size_t i = 0; i < kOutcomeNames.size(); ++i) {
        if (kOutcomeNames[i] == name) return static_cast<Outcome>(i);
    }
    return std::nullopt;
}

// Any type other than 0 is named "route".
std::string_view KindName(int16_t type) { return type == 0 ? "go-to" : "route"; }

}  // namespace progress
