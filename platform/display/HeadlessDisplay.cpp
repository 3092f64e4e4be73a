// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display/HeadlessDisplay.h"

#include "base/PngFile.h"

namespace platform {

void HeadlessDisplay::Present(const PixelBlock& source, const Rect& destination) {
    // The destination is recorded as asked, before IndexScreen cuts it, so records can lie partly
    // outside the view.
    presented_.push_back(destination);
    IndexScreen::Present(source, destination);
}

void HeadlessDisplay::CopyWithin(const Rect& source, Point destination) {
    ++copies_;
    IndexScreen::CopyWithin(source, destination);
}

bool HeadlessDisplay::SavePng(const std::string& path) const {
    HardwarePalette palette = SystemPalette();
    // The whole index array goes out through the palette as it stands at this call.
    return base::WriteIndexedPng(path, kViewWidth, kViewHeight, Indices(), palette);
}

void HeadlessDisplay::Flush() {
    ++flushes_;
    // The count is raised first, so the hook already sees this flush in FlushCount.
    if (flushHook_) flushHook_();
}

void HeadlessDisplay::ForgetHistory() {
    // Only the records are cleared; the indices and palette stay.
    presented_.clear();
    copies_ = 0;
    flushes_ = 0;
    paletteChanges_ = 0;
}

}  // namespace platform
