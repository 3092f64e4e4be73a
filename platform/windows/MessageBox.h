// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Modal message boxes with the classic buttons and icons.
//
// Called on the user-interface thread only; a box may be shown before any window
// exists (start-up problems). The headless implementation answers from a script and
// writes every text to a log that tests read.

#include <string>

namespace platform {

enum class MbButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MbIcon { None, Information, Exclamation, Stop, Question };
enum class MbResult { Ok, Cancel, Yes, No, Retry };

class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    virtual MbResult Show(const std::string& caption, const std::string& text, MbButtons buttons, MbIcon icon) = 0;
};

}  // namespace platform
