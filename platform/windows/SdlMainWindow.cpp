// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/SdlMainWindow.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

namespace {
PlaceMode ModeOf(ViewPlacement placement) {
    switch (placement) {
        case ViewPlacement::ScaledFullScreen: return PlaceMode::Fill;
        case ViewPlacement::CentredFullScreen: return PlaceMode::Centre;
        case ViewPlacement::Window: return PlaceMode::WholeMultiples;
    }
    return PlaceMode::Fill;
}
}  // namespace

void SdlMainWindow::Open(const std::string& caption, ViewPlacement placement) {
    if (!display_.OpenWindow()) return;
    SDL_SetWindowTitle(display_.Window(), caption.c_str());
    SetPlacement(placement);
}

void SdlMainWindow::SetPlacement(ViewPlacement placement) {
    placement_ = placement;
    display_.SetPlaceMode(ModeOf(placement));
    SDL_Window* window = display_.Window();
    if (!window) return;
    if (placement == ViewPlacement::Window) {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowBordered(window, SDL_TRUE);
    } else {
        // Cover the whole screen first: without a window manager the full-screen
        // request alone leaves the window where it was.
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds) == 0) {
            SDL_SetWindowBordered(window, SDL_FALSE);
            SDL_SetWindowPosition(window, bounds.x, bounds.y);
            SDL_SetWindowSize(window, bounds.w, bounds.h);
        }
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    display_.Flush();
}

int SdlMainWindow::ChangeDisplayMode(int width, int height) {
    // The monitor keeps its mode: the title's 640 x 480 is the scaled full-screen
    // picture, the system's mode needs nothing undone.
    if (width == 640 && height == 480 && placement_ != ViewPlacement::Window) {
        SetPlacement(ViewPlacement::ScaledFullScreen);
    }
    return 0;
}

bool SdlMainWindow::ToView(Point window, Point* view) const {
    Rect place = display_.ViewArea();
    if (place.IsEmpty()) {
        *view = window;
    } else {
        *view = {(window.x - place.left) * kViewWidth / place.Width(),
                 (window.y - place.top) * kViewHeight / place.Height()};
    }
    return place.Contains(window) || (place.IsEmpty() && window.x >= 0 && window.y >= 0 &&
                                      window.x < kViewWidth && window.y < kViewHeight);
}

// SDL grabs the keyboard (under X11 an active keyboard grab) whenever the window has
// the focus and lets it go when the focus leaves; the first hint makes the grab take
// the keyboard and not only the pointer. By default SDL gives a full-screen grab up
// (minimising the window) when Alt+Tab is pressed: the second hint keeps it.
void SdlMainWindow::GrabKeyboard(bool grab) {
    SDL_Window* window = display_.Window();
    if (!window) return;
    SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, grab ? "1" : "0");
    SDL_SetHint(SDL_HINT_ALLOW_ALT_TAB_WHILE_GRABBED, grab ? "0" : "1");
    SDL_SetWindowKeyboardGrab(window, grab ? SDL_TRUE : SDL_FALSE);
}

}  // namespace platform
