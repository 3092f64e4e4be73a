#include "graphics/DirtyList.h"

#include <algorithm>

void DirtyList::Add(const Rect& r) {
    if (r.IsEmpty()) return;
    Rect merged = r.Intersect(screen_);
    if (merged.IsEmpty()) return;
    for (;;) {
        auto hit = std::find_if(rects_.begin(), rects_.end(), [&](const Rect& o) { return o.Intersects(merged); });
        if (hit == rects_.end()) break;
        merged = merged.Union(*hit);
        rects_.erase(hit);
    }
    rects_.insert(rects_.begin(), merged);
}

bool DirtyList::Intersects(const Rect& r) const {
    return std::any_of(rects_.begin(), rects_.end(), [&](const Rect& o) { return o.Intersects(r); });
}

Rect DirtyList::ClipUnion(const Rect& r) const {
    Rect result;
    for (const Rect& o : rects_) result = result.Union(o.Intersect(r));
    return result;
}

Rect DirtyList::Coalesce() {
    Rect all;
    for (const Rect& o : rects_) all = all.Union(o);
    rects_.clear();
    if (!all.IsEmpty()) rects_.push_back(all);
    return all;
}

void DirtyList::ClipAll(const Rect& r) {
    for (Rect& o : rects_) o = o.Intersect(r);
    std::erase_if(rects_, [](const Rect& o) { return o.IsEmpty(); });
}
