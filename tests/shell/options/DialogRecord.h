// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A dialog's controls as a record, for running dialog owners without drawing: what
// was checked, enabled, set on the sliders and moved, and how the dialog ended;
// and a dialog runner that plays a scripted user on such a record.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dialog/DialogControls.h"
#include "dialog/DialogTemplate.h"
#include "shell/options/PrinterSetup.h"

namespace test {

// The controls as a dialog would hold them.
class ControlRecord : public IDialogControls {
public:
    void CheckRadio(int first, int last, int id) override {
        for (int i = first; i <= last; ++i) checked.erase(i);
        checked.insert(id);
    }
    bool IsChecked(int id) const override { return checked.count(id) != 0; }
    void Enable(int id, bool enabled) override { this->enabled[id] = enabled; }
    bool IsEnabled(int id) const override { return !enabled.count(id) || enabled.at(id); }
    void SetSliderRange(int id, int minimum, int maximum) override { ranges[id] = {minimum, maximum}; }
    void SetSliderPosition(int id, int position) override { positions[id] = position; }
    int SliderPosition(int id) const override { return positions.count(id) ? positions.at(id) : 0; }
    void End(int id) override { ended.push_back(id); }
    void SetText(int id, const std::string& text) override { texts[id] = text; }
    Rect ControlRect(int id) const override { return rects.count(id) ? rects.at(id) : Rect{}; }
    void MoveControl(int id, const Rect& clientPixels) override { rects[id] = clientPixels; }
    void SetPicture(DialogPicture shown) override { picture = std::move(shown); }
    void SetBars(int id, std::vector<ChartBar> shown) override { bars[id] = std::move(shown); }

    std::set<int> checked;
    std::map<int, bool> enabled;
    std::map<int, std::pair<int, int>> ranges;
    std::map<int, int> positions;
    std::vector<int> ended;
    std::map<int, std::string> texts;
    std::map<int, Rect> rects;
    DialogPicture picture;
    std::map<int, std::vector<ChartBar>> bars;
};

// A dialog that starts, lets `user` act on it, and ends with what the owner chose.
struct ScriptedDialogs {
    int Run(const DialogTemplate& dialog, IDialogOwner& owner) {
        shown.push_back(dialog);
        owner.OnStart(controls);
        startChecks = controls.checked;
        if (user) user(controls, owner);
        return controls.ended.empty() ? 2 : controls.ended.back();
    }
    DialogRunner Runner() {
        return [this](const DialogTemplate& d, IDialogOwner& o) { return Run(d, o); };
    }
    std::function<void(ControlRecord&, IDialogOwner&)> user;
    ControlRecord controls;
    std::set<int> startChecks;
    std::vector<DialogTemplate> shown;
};

}  // namespace test
