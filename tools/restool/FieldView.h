// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The first-person view as the activity composes it, drawn from a built module file
// alone: its 'IN#' view tables (210 cells, 220 marble slots, 230 turn grounds, 250
// blocker slots), its sprites with their "HT#" origins and its palette. For people
// who make the data: the frames can be checked by eye against the map.
//
// The layers are drawn as the activity stacks them: horizon, ground, right wall, left
// wall, near wall, the items far to near, then the walker figure.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Types.h"

class CResMgr;

namespace restool {

struct ViewItem {
    enum class Kind { kMarble, kBlocker, kObject };
    Kind kind = Kind::kMarble;
    int x = 0;
    int y = 0;
    int value = 0;  // a marble's colour 0..8, an object's number
};

enum class ViewMotion { kStand, kTurnRight, kTurnLeft, kStep };

// One frame: the view area's 329 x 246 palette indices, rows top to bottom.
struct ViewFrame {
    static constexpr int kWidth = 329;
    static constexpr int kHeight = 246;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(kWidth * kHeight, 0);
};

class FieldViewData {
public:
    FieldViewData();
    ~FieldViewData();

    // False with a reason when the file cannot be read or lacks the view tables or
    // the palette.
    bool Load(const std::string& moduleFile, std::string* error);

    // The frames the activity shows for the walker at (x, y) facing `facing` (0 north,
    // 1 east, 2 south, 3 west): one standing frame, or the frames of a quarter turn
    // or a step forward. A sprite the file lacks is left out and named in `missing`.
    std::vector<ViewFrame> Frames(int x, int y, int facing, const std::vector<ViewItem>& items, ViewMotion motion,
                                  std::vector<int>* missing) const;

    const std::vector<Rgb>& Palette() const { return palette_; }

private:
    struct Sprite {
        int width = 0;
        int height = 0;
        int originX = 0;
        int originY = 0;
        int stride = 0;
        std::vector<uint8_t> pixels;
    };
    struct Distances;
    struct Painter;

    const Sprite* SpriteOf(int number, std::vector<int>* missing) const;
    std::vector<int16_t> Table(int number) const;
    ViewFrame Compose(const Painter& plan, std::vector<int>* missing) const;

    std::unique_ptr<CResMgr> files_;
    std::map<int, std::vector<int16_t>> tables_;
    std::map<int, std::pair<int, int>> origins_;
    std::vector<Rgb> palette_;
    mutable std::map<int, std::optional<Sprite>> sprites_;
};

}  // namespace restool
