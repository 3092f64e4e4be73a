// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/HeadlessWindows.h"

namespace platform {

WindowId HeadlessWindows::Add(std::string windowClass, std::string caption) {
    // The first window gets 0x100, the third 0x102, so no id is ever 0, which the lookups return
    // for "none".
    WindowId id = 0x100 + windows_.size();
    windows_.push_back({id, std::move(windowClass), std::move(caption)});
    return id;
}

WindowId HeadlessWindows::FindByClass(const std::string& windowClass) {
    // With duplicate classes the earliest added window wins.
    for (const Window& w : windows_)
        if (w.windowClass == windowClass) return w.id;
    return 0;
}

WindowId HeadlessWindows::FindByCaption(const std::string& caption) {
    for (const Window& w : windows_)
        if (w.caption == caption) return w.id;
    return 0;
}

bool HeadlessWindows::Post(WindowId window, uint32_t message, int64_t first, int64_t second) {
    // Any nonzero id is recorded, even one never added.
    if (window == 0) return false;
    posted_.push_back({window, message, first, second});
    return true;
}

bool HeadlessWindows::BringToFront(WindowId window) {
    // Raising is only recorded, and a repeated id is recorded again.
    if (window == 0) return false;
    raised_.push_back(window);
    return true;
}

}  // namespace platform
