// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One of the engine's three corner buttons (back, extra, print): two images at a
// screen position, drawn by the compositor while active. The images come from the
// sprite cache by the module's local numbers; redrawing a button invalidates the
// rectangle of its shown image.

#include <array>
#include <cstdint>

#include "base/Types.h"

class SpritePicture;

struct CornerButton {
    int32_t x = 0;
    int32_t y = 0;
    int32_t state = 0;                  // 0 shows image0 (when it exists), 1 image1
    SpritePicture* image0 = nullptr;    // from the sprite cache, not owned
    SpritePicture* image1 = nullptr;
    int32_t active = 0;                 // 0: neither drawn nor clickable

    // Loads the two images (module-relative numbers; their origins are cleared) and
    // places the button at (x, y) in state 0.
    void Place(int x, int y, int local0, int local1, bool makeActive);
    void SetActive(bool on);
    void ToggleState();
    void SetState(int newState);
    // point in screen coordinates; inside the frame of the shown image.
    bool HitTest(Point point) const;
    // Fits both images drawn for one palette to another.
    void Remap(const std::array<Rgb, 256>& from, const std::array<Rgb, 256>& to);
    void Deactivate() { active = 0; }
    void Redraw() const;
    SpritePicture* Shown() const { return state == 0 ? image0 : image1; }
};
