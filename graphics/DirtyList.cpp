// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/DirtyList.h"

#include <algorithm>

namespace {

// Pixel offsets from the screen's top-left corner become cell indices by shifting right by this
// amount: an offset of 130 is in cell 130 >> 6 = 2.
constexpr int kCellShift = 6;  // cells of 64 x 64 pixels
constexpr int kCellSize = 1 << kCellShift;

// Inclusive cell columns and rows.
struct CellSpan {
    int left, top, right, bottom;
};

// The cells that r, which lies inside `screen`, touches.
CellSpan CellsOf(const Rect& r, const Rect& screen) {
    // Rect right and bottom are exclusive, hence the -1: a rectangle from x 0 to 64 covers only
    // column 0, one from 0 to 65 covers columns 0 and 1. r must be non-empty and inside the
    // screen, or the spans fall outside the grid.
    return {(r.left - screen.left) >> kCellShift, (r.top - screen.top) >> kCellShift,
            (r.right - 1 - screen.left) >> kCellShift, (r.bottom - 1 - screen.top) >> kCellShift};
}

// Calls visit(cell) for each cell of `span` in a grid `columns` wide.
template <class Cells, class Visit>
void ForEachCell(const CellSpan& span, Cells& cells, int columns, Visit&& visit) {
    // Cells are laid out row by row, so a cell's place in the vector is row * columns + column.
    for (int row = span.top; row <= span.bottom; ++row) {
        for (int column = span.left; column <= span.right; ++column) {
            visit(cells[static_cast<size_t>(row * columns + column)]);
        }
    }
}

}  // namespace

void DirtyList::SetScreen(Rect screen) {
    // The rectangles are copied out first because RemoveAll clears the cached list and the grid is
    // rebuilt for the new screen.
    const std::vector<Rect> kept = Rects();
    screen_ = screen;
    // Rounds up so partial cells at the edges still get one, and is at least 1 so an empty screen
    // still has a grid: a width of 640 gives 10 columns, 641 gives 11.
    columns_ = std::max(1, (screen.Width() + kCellSize - 1) / kCellSize);
    rows_ = std::max(1, (screen.Height() + kCellSize - 1) / kCellSize);
    cells_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), {});
    RemoveAll();
    // Walking oldest to newest and linking each as the newest keeps the newest-first order; the
    // cut pieces of rectangles that were apart stay apart, so no merging is needed.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        Rect cut = it->Intersect(screen_);
        if (!cut.IsEmpty()) Link(cut);
    }
}

void DirtyList::Add(const Rect& r) {
    if (r.IsEmpty()) return;
    Rect merged = r.Intersect(screen_);
    if (merged.IsEmpty()) return;
    // The grown rectangle can meet entries the first one did not, so the search repeats until
    // nothing meets it. Adding (5,0,25,10) next to (0,0,10,10) and (20,0,30,10) swallows both,
    // giving (0,0,30,10). Each pass unlinks one entry, so the loop ends.
    for (int hit = Find(merged); hit >= 0; hit = Find(merged)) {
        merged = merged.Union(entries_[static_cast<size_t>(hit)].rect);
        Unlink(hit);
    }
    Link(merged);
}

bool DirtyList::Intersects(const Rect& r) const {
    const Rect cut = r.Intersect(screen_);  // all that is held lies inside the screen
    return !cut.IsEmpty() && Find(cut) >= 0;
}

Rect DirtyList::ClipUnion(const Rect& r) const {
    Rect result;
    const Rect cut = r.Intersect(screen_);
    if (cut.IsEmpty()) return result;
    // A rectangle spanning several cells is listed in each, so it may be met more than once; the
    // union makes repeats harmless.
    ForEachCell(CellsOf(cut, screen_), cells_, columns_, [&](const std::vector<int>& cell) {
        for (int index : cell) result = result.Union(entries_[static_cast<size_t>(index)].rect.Intersect(cut));
    });
    return result;
}

Rect DirtyList::Coalesce() {
    // An empty list answers an empty rectangle and stays empty.
    Rect all;
    for (const Rect& o : Rects()) all = all.Union(o);
    RemoveAll();
    if (!all.IsEmpty()) Link(all);
    return all;
}

void DirtyList::ClipAll(const Rect& r) {
    const std::vector<Rect>& held = Rects();
    // When every rectangle already lies inside r nothing is rebuilt, so the order and the entries
    // stay as they are.
    if (std::all_of(held.begin(), held.end(), [&](const Rect& o) { return o.Intersect(r) == o; })) return;
    // A copy, since RemoveAll clears the cached vector that held refers to.
    const std::vector<Rect> kept = held;
    RemoveAll();
    // Parts of rectangles that were apart stay apart.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        Rect cut = it->Intersect(r);
        if (!cut.IsEmpty()) Link(cut);
    }
}

void DirtyList::RemoveAll() {
    for (auto& cell : cells_) cell.clear();
    entries_.clear();
    freeEntries_.clear();
    newest_ = -1;
    count_ = 0;
    ordered_.clear();
    orderedValid_ = true;
}

const std::vector<Rect>& DirtyList::Rects() const {
    if (!orderedValid_) {
        ordered_.clear();
        for (int i = newest_; i >= 0; i = entries_[static_cast<size_t>(i)].older) {
            ordered_.push_back(entries_[static_cast<size_t>(i)].rect);
        }
        orderedValid_ = true;
    }
    return ordered_;
}

int DirtyList::Find(const Rect& r) const {
    int found = -1;
    ForEachCell(CellsOf(r, screen_), cells_, columns_, [&](const std::vector<int>& cell) {
        // ForEachCell cannot stop early, so later cells are skipped once an entry is found.
        if (found >= 0) return;
        auto hit = std::find_if(cell.begin(), cell.end(),
                                [&](int index) { return entries_[static_cast<size_t>(index)].rect.Intersects(r); });
        if (hit != cell.end()) found = *hit;
    });
    return found;
}

void DirtyList::Link(const Rect& r) {
    int index = static_cast<int>(entries_.size());
    // A freed slot is reused before the vector grows; slots are never erased, so indices held in
    // cells and links stay valid.
    if (freeEntries_.empty()) {
        entries_.emplace_back();
    } else {
        index = freeEntries_.back();
        freeEntries_.pop_back();
    }
    // The new entry has nothing newer and points to the former newest as older.
    entries_[static_cast<size_t>(index)] = {r, -1, newest_};
    if (newest_ >= 0) entries_[static_cast<size_t>(newest_)].newer = index;
    newest_ = index;
    ForEachCell(CellsOf(r, screen_), cells_, columns_, [&](std::vector<int>& cell) { cell.push_back(index); });
    ++count_;
    orderedValid_ = false;
}

void DirtyList::Unlink(int index) {
    const Entry entry = entries_[static_cast<size_t>(index)];
    ForEachCell(CellsOf(entry.rect, screen_), cells_, columns_, [&](std::vector<int>& cell) {
        *std::find(cell.begin(), cell.end(), index) = cell.back();
        cell.pop_back();
    });
    // Without a newer entry this one was the head, so the head moves to its older neighbour.
    if (entry.newer >= 0) entries_[static_cast<size_t>(entry.newer)].older = entry.older;
    else newest_ = entry.older;
    if (entry.older >= 0) entries_[static_cast<size_t>(entry.older)].newer = entry.newer;
    freeEntries_.push_back(index);
    --count_;
    orderedValid_ = false;
}
