// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/SdlMessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <vector>

namespace platform {

namespace {

struct Button {
    MbResult result;
    const char* label;
};

// The list's order is the order the buttons are shown in, and Show makes the first one the Return
// default. An enum value outside the switch gets a lone OK.
std::vector<Button> ButtonsOf(MbButtons buttons) {
    switch (buttons) {
        case MbButtons::Ok: return {{MbResult::Ok, "OK"}};
        case MbButtons::OkCancel: return {{MbResult::Ok, "OK"}, {MbResult::Cancel, "Cancel"}};
        case MbButtons::YesNo: return {{MbResult::Yes, "Yes"}, {MbResult::No, "No"}};
        case MbButtons::YesNoCancel:
            return {{MbResult::Yes, "Yes"}, {MbResult::No, "No"}, {MbResult::Cancel, "Cancel"}};
        case MbButtons::RetryCancel: return {{MbResult::Retry, "Retry"}, {MbResult::Cancel, "Cancel"}};
    }
    return {{MbResult::Ok, "OK"}};
}

// Question has no SDL icon of its own, so it shows as information. None gives 0, which is no icon
// flag.
Uint32 FlagsOf(MbIcon icon) {
    switch (icon) {
        case MbIcon::Stop: return SDL_MESSAGEBOX_ERROR;
        case MbIcon::Exclamation: return SDL_MESSAGEBOX_WARNING;
        case MbIcon::Information:
        case MbIcon::Question: return SDL_MESSAGEBOX_INFORMATION;
        case MbIcon::None: break;
    }
    return 0;
}

// Picks the first Cancel or No in list order, so YesNoCancel gives No and RetryCancel gives
// Cancel. When neither is present it picks the first button. The list is never empty, because
// ButtonsOf always returns at least one.
MbResult SafeChoice(const std::vector<Button>& list) {
    for (const Button& b : list)
        if (b.result == MbResult::Cancel || b.result == MbResult::No) return b.result;
    return list.front().result;
}

// One line of the text (no line break in it), wrapped onto out.
void WrapLine(std::string_view line, size_t columns, std::string& out) {
    // Example with columns 10 and "aaaa bbbb cccc": rfind(' ', 10) finds the space at 9, so "aaaa
    // bbbb\n" is written and "cccc" is left.
    while (line.size() > columns) {
        size_t at = line.rfind(' ', columns);
        // A space at 0 would give an empty line, so the search goes forward past columns instead.
        // This leaves a long word whole. When no space follows, the rest stays unbroken.
        if (at == std::string_view::npos || at == 0) at = line.find(' ', columns);
        if (at == std::string_view::npos) break;
        out.append(line.substr(0, at)).push_back('\n');
        // Drops the single space at the break.
        line.remove_prefix(at + 1);
    }
    out.append(line);
}

}  // namespace

std::string WrapMessageText(std::string_view text, size_t columns) {
    std::string out;
    for (;;) {
        // When no '\n' remains, end is npos, substr takes the whole rest and the loop returns.
        // Empty text gives an empty string.
        const size_t end = text.find('\n');
        WrapLine(text.substr(0, end), columns, out);
        if (end == std::string_view::npos) return out;
        out.push_back('\n');
        text.remove_prefix(end + 1);
    }
}

MbResult SdlMessageBox::Show(const std::string& caption, const std::string& text, MbButtons buttons, MbIcon icon) {
    std::vector<Button> list = ButtonsOf(buttons);
    MbResult safe = SafeChoice(list);
    std::vector<SDL_MessageBoxButtonData> data;
    for (size_t i = 0; i < list.size(); ++i) {
        Uint32 flags = 0;
        if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        // Escape is bound only when there is a choice. A lone OK has no Escape default.
        if (list[i].result == safe && list.size() > 1) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        // The button id is the index into list, which lets pressed map back to a result.
        data.push_back({flags, static_cast<int>(i), list[i].label});
    }
    SDL_MessageBoxData box{};
    box.flags = FlagsOf(icon);
    box.title = caption.c_str();
    const std::string wrapped = WrapMessageText(text, kMessageColumns);
    box.message = wrapped.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    int pressed = -1;
    // On failure, or an id outside the list, the unwrapped text goes to standard error and the
    // safe choice is returned.
    if (SDL_ShowMessageBox(&box, &pressed) != 0 || pressed < 0 || pressed >= static_cast<int>(list.size())) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return safe;
    }
    return list[static_cast<size_t>(pressed)].result;
}

}  // namespace platform
