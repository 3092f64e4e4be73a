// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The headless display: the index screen in memory, savable as PNG, with a record
// of what was presented so that tests can see what a composition did.

#include <functional>
#include <string>
#include <vector>

#include "platform/display/IndexScreen.h"

namespace platform {

class HeadlessDisplay final : public IndexScreen {
public:
    void Present(const PixelBlock& source, const Rect& destination) override;
    void CopyWithin(const Rect& source, Point destination) override;
    // Counts the flush, then runs the flush hook (a scripted run's timed pictures).
    void Flush() override;
    void SetFlushHook(std::function<void()> hook) { flushHook_ = std::move(hook); }

    // The view through the hardware palette as an indexed PNG.
    bool SavePng(const std::string& path) const;

    // Destinations of every Present, in order, and the counts of the other calls.
    const std::vector<Rect>& Presented() const { return presented_; }
    int CopyCount() const { return copies_; }
    int FlushCount() const { return flushes_; }
    int PaletteChanges() const { return paletteChanges_; }
    void ForgetHistory();

protected:
    void OnPaletteChanged() override { ++paletteChanges_; }

private:
    std::vector<Rect> presented_;
    int copies_ = 0;
    int flushes_ = 0;
    int paletteChanges_ = 0;
    std::function<void()> flushHook_;
};

}  // namespace platform
