// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/events/Keys.h"

#include <cctype>
#include <string>

namespace platform::vk {

std::optional<uint32_t> FromName(std::string_view name) {
    std::string lower;
    // Names are compared lowercased, so "F5" and "Return" match.
    for (char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    // A one-character name is a letter or a digit, and any other single character gives nothing.
    // For example, "c" becomes LetterA + 2 = 0x43.
    if (lower.size() == 1) {
        char c = lower[0];
        if (c >= 'a' && c <= 'z') return LetterA + static_cast<uint32_t>(c - 'a');
        if (c >= '0' && c <= '9') return Digit0 + static_cast<uint32_t>(c - '0');
        return std::nullopt;
    }
    struct Named {
        const char* name;
        uint32_t key;
    };
    static constexpr Named kNames[] = {
        {"space", Space}, {"return", Return}, {"escape", Escape}, {"tab", Tab},     {"add", Add},
        {"subtract", Subtract}, {"left", Left}, {"right", Right}, {"up", Up},       {"down", Down},
        {"button", SwitchButton}, {"button2", SwitchButton2},
    };
    for (const Named& n : kNames) {
        if (lower == n.name) return n.key;
    }
    // A function key is "f" followed by one or two digits naming 1 to 10. A leading zero is
    // refused, so "f0" and "f01" give nothing, while "f10" gives F1 + 9. "f11" is out of range.
    if (lower.size() >= 2 && lower.size() <= 3 && lower[0] == 'f') {
        int number = 0;
        for (size_t i = 1; i < lower.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(lower[i]))) return std::nullopt;
            number = number * 10 + (lower[i] - '0');
        }
        if (lower[1] != '0' && number >= 1 && number <= 10) return F1 + static_cast<uint32_t>(number - 1);
    }
    return std::nullopt;
}

}  // namespace platform::vk
