// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Window captions as the launcher compares them. Pure functions.

#include <string>
#include <string_view>
#include <vector>

namespace launcher {

// A caption as read into a 260-character buffer: at most 259 bytes, up to a NUL.
std::string FitCaption(std::string_view caption);

// Whether any caption contains `text` (case-sensitive). An empty text is never
// looked for.
bool AnyCaptionContains(const std::vector<std::string>& captions, std::string_view text);

}  // namespace launcher
