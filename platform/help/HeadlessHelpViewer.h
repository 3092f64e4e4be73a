// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The headless help viewer records every request.

#include <string>
#include <vector>

#include "platform/help/HelpViewer.h"

namespace platform {

class HeadlessHelpViewer final : public IHelpViewer {
public:
    HelpResult Show(const std::string& path) override {
        requests_.push_back(path);
        return answer_;
    }
    // What Show answers from now on (Started until set).
    void Answer(HelpResult answer) { answer_ = answer; }
    const std::vector<std::string>& Requests() const { return requests_; }

private:
    HelpResult answer_ = HelpResult::Started;
    std::vector<std::string> requests_;
};

}  // namespace platform
