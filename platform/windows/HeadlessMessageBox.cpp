// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/HeadlessMessageBox.h"

namespace platform {

namespace {
// YesNo gives No, Ok gives Ok, and every other set, such as YesNoCancel or RetryCancel, gives
// Cancel.
MbResult SafeAnswer(MbButtons buttons) {
    switch (buttons) {
        case MbButtons::Ok: return MbResult::Ok;
        case MbButtons::YesNo: return MbResult::No;
        default: return MbResult::Cancel;
    }
}
// Picks the first button of each set.
MbResult DefaultAnswer(MbButtons buttons) {
    switch (buttons) {
        case MbButtons::YesNo:
        case MbButtons::YesNoCancel: return MbResult::Yes;
        case MbButtons::RetryCancel: return MbResult::Retry;
        default: return MbResult::Ok;
    }
}
}  // namespace

MbResult HeadlessMessageBox::Show(const std::string& caption, const std::string& text, MbButtons buttons,
                                  MbIcon icon) {
    log_.push_back({caption, text, buttons, icon});
    // The callback runs after logging, so it sees this box in Log() and can still Script an answer
    // before the queue is read.
    if (onShow) onShow(log_.back());
    if (answerDefaults_) {
        // Only the text is compared, not the caption. If the same text is shown 11 times in a row,
        // repeats_ runs 0 to 10, so the 11th showing fails the limit test below and gets the safe
        // answer.
        bool repeated = log_.size() >= 2 && log_[log_.size() - 2].text == text;
        repeats_ = repeated ? repeats_ + 1 : 0;
        if (echo_) std::fprintf(echo_, "marbleknot: message box \"%s\": %s\n", caption.c_str(), text.c_str());
    }
    // A scripted answer always wins over the defaults, and repeats are still counted meanwhile.
    if (answers_.empty()) {
        if (answerDefaults_ && repeats_ < kRepeatLimit) return DefaultAnswer(buttons);
        return SafeAnswer(buttons);
    }
    MbResult answer = answers_.front();
    answers_.pop_front();
    return answer;
}

}  // namespace platform
