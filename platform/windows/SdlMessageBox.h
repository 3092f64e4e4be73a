// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/windows/MessageBox.h"


namespace platform {

// SDL_ShowMessageBox, usable before any window exists. Return picks the first button
// and Escape the Cancel or No button; the text is wrapped at kMessageColumns. Where
// SDL cannot show a box (no display, the dummy video driver) the text goes to
// standard error as it is and the box answers its safe choice (Cancel or No where
// there is one, else Ok).
class SdlMessageBox final : public IMessageBox {
public:
    MbResult Show(const std::string& caption, const std::string& text, MbButtons buttons, MbIcon icon) override;
};

// SDL's box on X11 does not wrap its text as the classic box does: a line as long
// as a damaged-file message with its path ran off a 1024-pixel screen at both ends.
// About 550 pixels of its font.
inline constexpr size_t kMessageColumns = 72;

// The text with every line longer than columns broken at its last space within
// them. A word longer than columns (a long path) stays whole on a line of its own;
// line breaks and blank lines of the text stay as they are.
std::string WrapMessageText(std::string_view text, size_t columns);

}  // namespace platform
