// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop main window: the SDL display's window made full screen or windowed,
// with the caption and margin of the title.

#include "platform/display/SdlDisplay.h"
#include "platform/windows/MainWindow.h"

namespace platform {

class SdlMainWindow final : public IMainWindow {
public:
    explicit SdlMainWindow(SdlDisplay& display) : display_(display) {}
    void Open(const std::string& caption, ViewPlacement placement) override;
    void SetPlacement(ViewPlacement placement) override;
    void SetMarginTile(std::span<const Rgb> tile) override { display_.SetMarginTile(tile); }
    int ChangeDisplayMode(int width, int height) override;
    bool ToView(Point window, Point* view) const override;
    void GrabKeyboard(bool grab) override;

private:
    SdlDisplay& display_;
    ViewPlacement placement_ = ViewPlacement::ScaledFullScreen;
};

}  // namespace platform
