// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The launcher's work: the steps of its settings file, run one after another.

#include <cstdint>
#include <string>

#include "launcher/Profile.h"
#include "launcher/StepHost.h"

namespace launcher {

inline constexpr uint32_t kPollMs = 1000;               // between looks while waiting
inline constexpr uint32_t kLastProgramWaitMs = 2000;    // longest wait for the last program
inline constexpr int64_t kDefaultWaitSeconds = 15;      // "WaitTimeMax" when absent
inline constexpr int64_t kMaxWaitSeconds = 3600;        // a larger "WaitTimeMax" counts as this
inline constexpr int kWindowLooks = 11;                 // looks for a window before giving up
inline constexpr int kSettledCounts = 4;                // unchanged counts beyond this end the wait

// Runs step 0, 1, 2, ... of [Launcher] until the first missing or empty "App" key.
// `ownDir` is the launcher's folder with its trailing '/'.
void RunSteps(const Profile& settings, const std::string& ownDir, StepHost& host);

// Waits for the temporary folder to settle: ends when its entry count, once below
// the first count, stays the same for more than kSettledCounts looks, or after
// `limitSeconds`. Also makes the temporary folder the current directory.
void WaitForTempFolder(int64_t limitSeconds, StepHost& host);

// Waits up to kWindowLooks looks for a window whose caption contains `text`, then
// for no such window to be left.
void WaitForWindow(const std::string& text, StepHost& host);

// "WaitTimeMax" of a step: default when absent or empty, negative as 0, large
// values as kMaxWaitSeconds.
int64_t WaitLimitSeconds(const Profile& settings, int step);

}  // namespace launcher
