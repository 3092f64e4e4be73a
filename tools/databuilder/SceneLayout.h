// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the activity shows the scene's pictures, and their sprite numbers (module
// 4, module-relative). The art in content/art/ is drawn at these places.

#include <array>
#include <string_view>

namespace databuilder {

struct ScenePoint {
    int x, y;
};

inline constexpr int kHighlightSprite = 1;      // module 0: the scanning highlight
inline constexpr int kAboutPictureOther = 100;  // module 0: about picture of the other grade
inline constexpr int kAboutPicture = 101;       // module 0: about picture of this title

inline constexpr int kBackdropFree = 0;     // sprite 4000
inline constexpr int kBackdropGuided = 840;
inline constexpr int kOverlayCompass = 842;
inline constexpr int kOverlayTurns = 843;
inline constexpr ScenePoint kOverlayCompassAt{260, 315};
inline constexpr ScenePoint kOverlayTurnsAt{281, 322};

struct DirectionButtonPlace {
    int index;  // the activity's button index
    std::string_view name;
    int baseSprite;  // + 1 highlighted, + 2 disabled
    int x, y;        // free walk
    int labelX, labelY;
};
inline constexpr int kFirstLabel = 113;  // label of button i: 113 + i
inline constexpr std::array<DirectionButtonPlace, 7> kDirectionButtons = {{
    {0, "north", 10, 438, 331, 426, 315},
    {1, "east", 14, 474, 355, 512, 364},
    {2, "south", 18, 438, 376, 427, 411},
    {3, "west", 22, 402, 355, 352, 364},
    {4, "forward", 34, 190, 345, 166, 322},
    {5, "turn-left", 26, 129, 357, 126, 392},
    {6, "turn-right", 30, 248, 357, 244, 392},
}};

inline constexpr int kSetAButton = 890;  // + 1 highlighted
inline constexpr int kSetBButton = 892;
inline constexpr int kExitButton = 989;
inline constexpr ScenePoint kSetAAt{96, 437};
inline constexpr ScenePoint kSetBAt{177, 437};
inline constexpr ScenePoint kExitAt{9, 437};

struct HotSpotPlace {
    int number;  // 1 switch the walk, 2 repeat the clue, 3 and 4 help
    std::string_view element;
    int left, top, right, bottom;  // right and bottom excluded from hits
    bool shaped;                   // with a mask of the badge's shape
};
inline constexpr std::array<HotSpotPlace, 4> kHotSpots = {{
    {1, "spot-1", 585, 1, 632, 48, true},
    {2, "spot-2", 527, 1, 570, 44, false},
    {3, "spot-3", 5, 3, 48, 46, true},
    {4, "spot-4", 251, 3, 294, 46, false},
}};

}  // namespace databuilder
