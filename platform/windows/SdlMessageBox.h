#pragma once

#include "platform/windows/MessageBox.h"

namespace platform {

// SDL_ShowMessageBox, usable before any window exists. Return picks the first button
// and Escape the Cancel or No button. Where SDL cannot show a box (no display, the
// dummy video driver) the text goes to standard error and the box answers its safe
// choice (Cancel or No where there is one, else Ok).
class SdlMessageBox final : public IMessageBox {
public:
    MbResult Show(const std::string& caption, const std::string& text, MbButtons buttons, MbIcon icon) override;
};

}  // namespace platform
