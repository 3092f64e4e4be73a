// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// DirtyList: the changed screen rectangles, newest first. Add keeps them inside the
// screen and apart: a rectangle that meets others swallows them (bounding
// rectangle), so no pixel is ever composed twice.
//
// A coarse grid of cells over the screen lists the rectangles that touch each
// cell, so that Add, Intersects and ClipUnion look only at the rectangles near the
// one asked about: a frame with many small moving pictures costs in proportion to
// their number, not to its square.

#include <cstddef>
#include <vector>

#include "base/Types.h"

class DirtyList {
public:
    explicit DirtyList(Rect screen = {}) { SetScreen(screen); }

    // The rectangles held are cut to the new screen.
    void SetScreen(Rect screen);
    Rect Screen() const { return screen_; }

    void Add(const Rect& r);
    bool Intersects(const Rect& r) const;
    // The union of r cut to each list rectangle; empty when none meets it.
    Rect ClipUnion(const Rect& r) const;
    // Replaces the list by the union of its rectangles and answers that union.
    Rect Coalesce();
    // Cuts every rectangle to r and drops those left empty.
    void ClipAll(const Rect& r);
    void RemoveAll();

    bool Empty() const { return count_ == 0; }
    size_t Size() const { return count_; }
    // Newest first.
    const std::vector<Rect>& Rects() const;

private:
    // A held rectangle, linked from the newest to the oldest.
    struct Entry {
        Rect rect;
        int newer = -1;
        int older = -1;
    };

    // An entry that meets r (inside the screen), or -1.
    int Find(const Rect& r) const;
    // Holds r (inside the screen) as the newest entry, as it is: no merging.
    void Link(const Rect& r);
    void Unlink(int index);

    Rect screen_;  // holds every rectangle of the list
    int columns_ = 1;
    int rows_ = 1;
    std::vector<std::vector<int>> cells_;  // entry indices, row by row
    std::vector<Entry> entries_;
    std::vector<int> freeEntries_;
    int newest_ = -1;
    size_t count_ = 0;
    // Rects() made from the links when first asked after a change.
    mutable std::vector<Rect> ordered_;
    mutable bool orderedValid_ = true;
};
