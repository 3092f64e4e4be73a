#pragma once
// DirtyList: the changed screen rectangles, newest first. Add keeps them inside the
// screen and apart: a rectangle that meets others swallows them (bounding
// rectangle), so no pixel is ever composed twice.

#include <vector>

#include "base/Types.h"

class DirtyList {
public:
    explicit DirtyList(Rect screen = {}) : screen_(screen) {}

    void SetScreen(Rect screen) { screen_ = screen; }
    Rect Screen() const { return screen_; }

    void Add(const Rect& r);
    bool Intersects(const Rect& r) const;
    // The union of r cut to each list rectangle; empty when none meets it.
    Rect ClipUnion(const Rect& r) const;
    // Replaces the list by the union of its rectangles and answers that union.
    Rect Coalesce();
    // Cuts every rectangle to r and drops those left empty.
    void ClipAll(const Rect& r);
    void RemoveAll() { rects_.clear(); }

    bool Empty() const { return rects_.empty(); }
    size_t Size() const { return rects_.size(); }
    // Newest first.
    const std::vector<Rect>& Rects() const { return rects_; }

private:
    Rect screen_;
    std::vector<Rect> rects_;
};
