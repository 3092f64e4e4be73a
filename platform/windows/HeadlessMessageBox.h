// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/windows/MessageBox.h"

namespace platform {

// Answers from a queue of scripted results; when the queue is empty it answers the
// box's "safe" choice (Cancel or No where there is one, else Ok), so an unscripted
// prompt can never loop for ever.
class HeadlessMessageBox final : public IMessageBox {
public:
    struct Shown {
        std::string caption;
        std::string text;
        MbButtons buttons;
        MbIcon icon;
    };

    MbResult Show(const std::string& caption, const std::string& text, MbButtons buttons, MbIcon icon) override;

    void Script(MbResult answer) { answers_.push_back(answer); }
    // Scripted runs of the whole program: unscripted boxes answer their default (first)
    // button and their text goes to echo. The same box shown more than kRepeatLimit
    // times in a row gets its safe answer instead, so that a prompt whose default is
    // "try again" cannot hold a run for ever.
    static constexpr int kRepeatLimit = 10;
    void AnswerDefaults(std::FILE* echo) {
        answerDefaults_ = true;
        echo_ = echo;
    }
    // Runs while a box is up, after it was logged: what the user does before answering.
    std::function<void(const Shown&)> onShow;
    const std::vector<Shown>& Log() const { return log_; }

private:
    std::deque<MbResult> answers_;
    bool answerDefaults_ = false;
    std::FILE* echo_ = nullptr;
    int repeats_ = 0;
    std::vector<Shown> log_;
};

}  // namespace platform
