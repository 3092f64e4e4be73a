/*
 * Answers message boxes without showing them. Each call is logged and handed to onShow, then takes
 * the next queued answer; with none queued it answers Ok for Ok, No for Yes/No and Cancel
 * otherwise.
 */
#include "platform/HeadlessMessageBox.h"

namespace platform {

namespace {
MbResult SafeAnswer(MbButtons buttons) {
    switch (buttons) {
        case MbButtons::Ok: return MbResult::Ok;
        case MbButtons::YesNo: return MbResult::No;
        default: return MbResult::Cancel;
    }
}
}  // namespace

MbResult HeadlessMessageBox::Show(const std::string& caption, const std::string& text, MbButtons buttons,
                                  MbIcon icon) {
    log_.push_back({caption, text, buttons, icon});
    if (onShow) onShow(log_.back());
    if (answers_.empty()) return SafeAnswer(buttons);
    MbResult answer = answers_.front();
    answers_.pop_front();
    return answer;
}

}  // namespace platform
