#pragma once
// The spoken names of the activity's scan targets: the narrator's lines (speaker N
// of the data) that say what a target does, played by the engine's scanner as the
// highlight reaches the target while "Speak each choice" is on. The direction
// buttons' names are the lines their presses say too.

#include <cstdint>

class CVtrAnim;

namespace scan_names {

// Sounds 10..16: the direction button with that index (0..6).
inline constexpr int16_t kFirstDirection = 10;
inline constexpr int16_t kSetA = 17;
inline constexpr int16_t kSetB = 18;
inline constexpr int16_t kExit = 19;
// Hot spot 1 switches to the other walk: its name says where it goes.
inline constexpr int16_t kToGuidedWalk = 26;
inline constexpr int16_t kToFreeWalk = 29;
// Hot spot 2 and character B both repeat the clue.
inline constexpr int16_t kShowTheWay = 27;
inline constexpr int16_t kCharacterB = 28;

inline int16_t ButtonName(int index) { return static_cast<int16_t>(kFirstDirection + index); }

}  // namespace scan_names

// A scan target appended with its spoken name (refresh first, enabled); the slot
// index, -1 when the scanner's table was full.
int AddNamedScanAnim(CVtrAnim* anim, int dx, int dy, int16_t name);
int AddNamedScanSpot(int16_t spot, int16_t name);
