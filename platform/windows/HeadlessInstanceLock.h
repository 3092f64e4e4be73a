// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The headless instance lock: another copy is simulated by holding the name
// elsewhere.

#include <string>

#include "platform/windows/InstanceLock.h"

namespace platform {

class HeadlessInstanceLock final : public IInstanceLock {
public:
    bool Acquire(const std::string& name) override { return name != heldElsewhere; }
    std::string heldElsewhere;
};

}  // namespace platform
