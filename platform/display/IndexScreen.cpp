// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display/IndexScreen.h"

#include <algorithm>
#include <cstring>

#include "base/RowCopy.h"

namespace platform {

const std::array<Rgb, kReservedEntries>& StaticColours() {
    static const std::array<Rgb, kReservedEntries> colours = {{
        {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
        {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
        {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
        {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
    }};
    return colours;
}

HardwarePalette InitialHardwarePalette() {
    // Example with half = 10: statics 0..9 fill entries 0..9 and statics 10..19 fill entries
    // 246..255; entries 10..245 stay value-initialised.
    HardwarePalette palette{};
    const auto& statics = StaticColours();
    constexpr int half = kReservedEntries / 2;
    for (int i = 0; i < half; ++i) {
        palette[static_cast<size_t>(i)] = statics[static_cast<size_t>(i)];
        palette[static_cast<size_t>(kPaletteSize - half + i)] = statics[static_cast<size_t>(half + i)];
    }
    return palette;
}

// Every index starts at 0, the first static colour.
IndexScreen::IndexScreen() : indices_(static_cast<size_t>(kViewWidth) * kViewHeight, 0), palette_(InitialHardwarePalette()) {}

// Entries outside 10..245 are skipped one by one, so a span that reaches into the static entries
// still sets its animated part; first 5 with 10 entries sets only 10..14. The result tells whether
// any colour really differed, so rewriting the same colours fires no change.
bool IndexScreen::SetEntries(int first, std::span<const Rgb> entries) {
    bool changed = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        int at = first + static_cast<int>(i);
        if (at < kFirstAnimated || at > kLastAnimated) continue;
        Rgb& entry = palette_[static_cast<size_t>(at)];
        if (entry != entries[i]) {
            entry = entries[i];
            changed = true;
        }
    }
    return changed;
}

void IndexScreen::RealizePalette(std::span<const Rgb, kPaletteSize> entries) {
    // Only entries 10..245 of the logical palette are passed, starting at 10, so logical entry i
    // lands in hardware entry i.
    if (SetEntries(kFirstAnimated, entries.subspan(kFirstAnimated, kLastAnimated - kFirstAnimated + 1))) {
        OnPaletteChanged();
    }
}

void IndexScreen::AnimatePalette(int first, std::span<const Rgb> entries) {
    if (SetEntries(first, entries)) OnPaletteChanged();
}

void IndexScreen::Present(const PixelBlock& source, const Rect& destination) {
    // A null or empty block, or an empty destination, draws nothing and reports no change.
    if (!source.firstRow || source.width <= 0 || source.height <= 0 || destination.IsEmpty()) return;
    Rect area = destination.Intersect(ViewRect());
    if (area.IsEmpty()) return;
    const int dw = destination.Width();
    const int dh = destination.Height();
    const bool scaled = dw != source.width || dh != source.height;
    for (int y = area.top; y < area.bottom; ++y) {
        // The source row comes from the position inside the whole destination, not the cut area,
        // so clipping does not shift the picture. Example: block height 240 into destination
        // height 480 puts destination row 101 on row 101 * 240 / 480 = 50. The 64-bit product
        // cannot overflow.
        int sy = scaled ? static_cast<int>(static_cast<int64_t>(y - destination.top) * source.height / dh)
                        : y - destination.top;
        // rowStep may be negative for bottom-up storage; sy always counts downward from firstRow.
        const uint8_t* row = source.firstRow + source.rowStep * sy;
        uint8_t* out = &indices_[static_cast<size_t>(y) * kViewWidth];
        if (!scaled) {
            // The offset area.left - destination.left skips the source columns cut off at the
            // view's left edge.
            base::CopyRow(out + area.left, row + (area.left - destination.left), static_cast<size_t>(area.Width()));
            continue;
        }
        for (int x = area.left; x < area.right; ++x) {
            out[x] = row[static_cast<int64_t>(x - destination.left) * source.width / dw];
        }
    }
    OnAreaChanged(area);
}

void IndexScreen::FillRect(const Rect& area, uint8_t index) {
    Rect cut = area.Intersect(ViewRect());
    if (cut.IsEmpty()) return;
    for (int y = cut.top; y < cut.bottom; ++y) {
        std::memset(&indices_[static_cast<size_t>(y) * kViewWidth + cut.left], index, static_cast<size_t>(cut.Width()));
    }
    OnAreaChanged(cut);
}

std::vector<uint8_t> IndexScreen::Capture(const Rect& area) const {
    Rect cut = area.Intersect(ViewRect());
    std::vector<uint8_t> out;
    if (cut.IsEmpty()) return out;
    out.reserve(static_cast<size_t>(cut.Width()) * static_cast<size_t>(cut.Height()));
    for (int y = cut.top; y < cut.bottom; ++y) {
        auto row = indices_.begin() + static_cast<std::ptrdiff_t>(y) * kViewWidth;
        out.insert(out.end(), row + cut.left, row + cut.right);
    }
    return out;
}

void IndexScreen::CopyWithin(const Rect& source, Point destination) {
    // Cut the source so that both it and its moved copy lie inside the view.
    int dx = destination.x - source.left;
    int dy = destination.y - source.top;
    // The second intersection is the view moved back by the shift, so the copy also lands inside.
    // Example: source (600,0,640,10) to (620,0) gives dx 20 and from (600,0,620,10), to
    // (620,0,640,10).
    Rect from = source.Intersect(ViewRect()).Intersect(ViewRect().Offset(-dx, -dy));
    if (from.IsEmpty()) return;
    Rect to = from.Offset(dx, dy);
    const size_t width = static_cast<size_t>(from.Width());
    auto copyRow = [&](int y) {
        // memmove, because in a sideways move a row's source and target bytes overlap.
        std::memmove(&indices_[static_cast<size_t>(y + dy) * kViewWidth + to.left],
                     &indices_[static_cast<size_t>(y) * kViewWidth + from.left], width);
    };
    // Moving down, rows are copied bottom first so no row is overwritten before it is read; moving
    // up or sideways, top first does the same.
    if (dy > 0) {
        for (int y = from.bottom - 1; y >= from.top; --y) copyRow(y);
    } else {
        for (int y = from.top; y < from.bottom; ++y) copyRow(y);
    }
    // Only the target is reported; the uncovered part of the source keeps its old indices.
    OnAreaChanged(to);
}

}  // namespace platform
