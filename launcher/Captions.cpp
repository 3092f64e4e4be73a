// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/Captions.h"

namespace launcher {

namespace {
constexpr size_t kCaptionBuffer = 260;
}

std::string FitCaption(std::string_view caption) {
    // Text past an embedded NUL is dropped, as a C-string read stops there.
    caption = caption.substr(0, caption.find('\0'));
    // One byte of the buffer is kept for its NUL, so at most 259 bytes remain.
    return std::string(caption.substr(0, kCaptionBuffer - 1));
}

bool AnyCaptionContains(const std::vector<std::string>& captions, std::string_view text) {
    // An empty text would be found in every caption.
    if (text.empty()) return false;
    for (const std::string& caption : captions) {
        if (caption.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace launcher
