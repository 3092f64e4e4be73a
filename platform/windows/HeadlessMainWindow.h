// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The headless main window records what it was asked.

#include <span>
#include <string>
#include <vector>

#include "base/Types.h"
#include "platform/windows/MainWindow.h"

namespace platform {

// Stores each call's arguments instead of acting on them, and the getters below hand them back so
// tests can check what the program asked of its main window.
class HeadlessMainWindow final : public IMainWindow {
public:
    // Calling again overwrites the caption and placement; nothing checks whether the window was
    // already open.
    void Open(const std::string& caption, ViewPlacement placement) override {
        caption_ = caption;
        placement_ = placement;
        open_ = true;
    }
    void SetPlacement(ViewPlacement placement) override { placement_ = placement; }
    // Copies the tile, replacing any earlier one.
    void SetMarginTile(std::span<const Rgb> tile) override { tile_.assign(tile.begin(), tile.end()); }
    // Records the requested size and always returns 0.
    int ChangeDisplayMode(int width, int height) override {
        modeChanges_.push_back({width, height});
        return 0;
    }
    // The headless view fills its window.
    bool ToView(Point window, Point* view) const override {
        *view = window;
        // The view point is written even when the answer is false. For example, (639, 479) gives
        // true and (640, 0) gives false.
        return window.x >= 0 && window.y >= 0 && window.x < 640 && window.y < 480;
    }

    void GrabKeyboard(bool grab) override { keyboardGrabbed_ = grab; }

    bool IsOpen() const { return open_; }
    bool KeyboardGrabbed() const { return keyboardGrabbed_; }
    const std::string& Caption() const { return caption_; }
    ViewPlacement Placement() const { return placement_; }
    const std::vector<Rgb>& Tile() const { return tile_; }
    // Each entry holds the width in x and the height in y, in call order.
    const std::vector<Point>& ModeChanges() const { return modeChanges_; }

private:
    bool open_ = false;
    bool keyboardGrabbed_ = false;
    std::string caption_;
    // Stays Window until Open or SetPlacement changes it.
    ViewPlacement placement_ = ViewPlacement::Window;
    std::vector<Rgb> tile_;
    std::vector<Point> modeChanges_;
};

}  // namespace platform
