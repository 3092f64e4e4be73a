// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The spoken names of the activity's scan targets: the narrator's lines (speaker N
// of the data) that say what a target does, played by the engine's scanner as the
// highlight reaches the target while "Speak each choice" is on. The direction
// buttons' names are the lines their presses say too.

#include <cstdint>

#include "content/SoundNames.h"

class CVtrAnim;

namespace scan_names {

// Sounds 10..16: the direction button with that index (0..6).
inline constexpr int16_t kFirstDirection = sounds::kNorthName;
inline constexpr int16_t kSetA = sounds::kShortWalksName;
inline constexpr int16_t kSetB = sounds::kLongerWalksName;
inline constexpr int16_t kExit = sounds::kStopPlayingName;
// Hot spot 1 switches to the other walk: its name says where it goes.
inline constexpr int16_t kToGuidedWalk = sounds::kWalkingGameName;
inline constexpr int16_t kToFreeWalk = sounds::kWalkOnYourOwnName;
// Hot spot 2 and character B both repeat the clue.
inline constexpr int16_t kShowTheWay = sounds::kShowMeTheWayName;
inline constexpr int16_t kCharacterB = sounds::kListenAgainName;

inline int16_t ButtonName(int index) { return static_cast<int16_t>(kFirstDirection + index); }

}  // namespace scan_names

// A scan target appended with its spoken name (refresh first, enabled); the slot
// index, -1 when the scanner's table was full.
int AddNamedScanAnim(CVtrAnim* anim, int dx, int dy, int16_t name);
int AddNamedScanSpot(int16_t spot, int16_t name);
