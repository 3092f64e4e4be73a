// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The headless drives: a list that tests set.

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/files/Drives.h"

namespace platform {

class HeadlessDrives final : public IDrives {
public:
    std::vector<Drive> List() override { return drives_; }
    size_t CurrentIndex() override { return current_; }
    void Set(std::vector<Drive> drives, size_t current = 0) {
        drives_ = std::move(drives);
        current_ = current;
    }

private:
    std::vector<Drive> drives_;
    size_t current_ = 0;
};

}  // namespace platform
