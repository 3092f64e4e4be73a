// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The headless windows: windows that tests add; what was posted and raised is
// recorded.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/windows/Windows.h"

namespace platform {

class HeadlessWindows final : public IWindows {
public:
    // One entry per accepted Post, with the values as passed; defaulted equality lets tests
    // compare whole vectors.
    struct Posted {
        WindowId window;
        uint32_t message;
        int64_t first;
        int64_t second;
        bool operator==(const Posted&) const = default;
    };

    WindowId FindByClass(const std::string& windowClass) override;
    WindowId FindByCaption(const std::string& caption) override;
    bool Post(WindowId window, uint32_t message, int64_t first, int64_t second) override;
    bool BringToFront(WindowId window) override;

    // For tests only, outside IWindows; returns the new window's id.
    WindowId Add(std::string windowClass, std::string caption);
    const std::vector<Posted>& PostedMessages() const { return posted_; }
    const std::vector<WindowId>& Raised() const { return raised_; }

private:
    struct Window {
        WindowId id;
        std::string windowClass;
        std::string caption;
    };
    // Kept in the order added, so entry i has id 0x100 + i.
    std::vector<Window> windows_;
    std::vector<Posted> posted_;
    // Ids in call order, duplicates kept.
    std::vector<WindowId> raised_;
};

}  // namespace platform
