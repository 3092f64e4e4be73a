// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scripted headless run: the whole program on the headless platform, driven by
// a script of one command a line (blank lines and lines starting with # ignored):
//   wait MS            let MS virtual milliseconds pass while the program runs
//   click X Y          left button down and up at view coordinates
//   key NAME [ctrl] [alt] [shift]
//                      a key press; NAME a letter, a digit, space, return, escape,
//                      tab, f1..f10, add, subtract, left, right, up, down,
//                      button (a game-controller button) or button2 (its second)
//   hold NAME MS [ctrl] [alt] [shift]
//                      the key (and the modifiers) pressed and kept down while MS
//                      virtual milliseconds pass, then let go; in a dialog, a key
//                      press
//   shot PATH          the view as the screen shows it, saved as PNG
//   shot-at MS PATH    the view as the first frame shown at or after the program's
//                      clock reads MS (virtual milliseconds since the program
//                      started, the clock of the trace's "t") shows it, even while
//                      the program is busy inside an earlier click or key
//   close-at MS        a close request for the main window (the window's close
//                      button, a session manager's SIGTERM) when the program's
//                      clock reads MS, delivered like shot-at even while the program
//                      is busy: the next time it looks at its message queue
// While a dialog is open, clicks, keys, waits and pictures go to it in the same way:
// the dialog's own event loop takes the script's next input. At the end the
// program gets a close request and ends normally (a dialog still open ends as
// Cancel first). A shot-at or close-at whose time never came fails the run.

#include <cstdint>
#include <istream>
#include <optional>
#include <string>

#include "base/Types.h"

namespace platform {
struct HeadlessPlatform;
}
class CVtfApp;

struct ScriptCommand {
    enum class Kind { Wait, Click, Key, Hold, Shot, ShotAt, CloseAt };
    Kind kind = Kind::Wait;
    uint32_t milliseconds = 0;
    Point point{};
    uint32_t key = 0;
    uint8_t modifiers = 0;
    std::string path;
};

// One line: a command, nothing for a blank or comment line (empty error), or an
// error that says what is wrong.
std::optional<ScriptCommand> ParseScriptLine(const std::string& line, std::string* error);

// Exit status of a run whose title never entered its module (no data, a damaged
// file, the CD prompt cancelled): the script could not be followed.
inline constexpr int kNeverEnteredStatus = 3;

// Runs the script against a started application. The exit status: the program's
// own, or 2 when a line cannot be read or a picture cannot be saved (after the
// program was closed normally), or kNeverEnteredStatus.
int RunScript(CVtfApp& app, platform::HeadlessPlatform& headless, std::istream& script, const std::string& name);
