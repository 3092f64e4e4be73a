// SPDX-License-Identifier: GPL-3.0-or-later
// Rectangles exclude their right and bottom edges.

#include <gtest/gtest.h>

#include "base/Types.h"

namespace {

// The values are left, top, right and bottom, so the width is 30 - 10 = 20.
TEST(Rect, RightAndBottomAreExcluded) {
    Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 20);
    EXPECT_TRUE(r.Contains(Point{10, 20}));
    EXPECT_TRUE(r.Contains(Point{29, 39}));
    EXPECT_FALSE(r.Contains(Point{30, 39}));
    EXPECT_FALSE(r.Contains(Point{29, 40}));
    EXPECT_FALSE(r.Contains(Point{9, 20}));
}

TEST(Rect, Emptiness) {
    // A zero or negative width or height makes a rectangle empty, and an empty one contains no
    // point, not even its own corner.
    EXPECT_TRUE((Rect{5, 5, 5, 10}).IsEmpty());
    EXPECT_TRUE((Rect{5, 5, 10, 5}).IsEmpty());
    EXPECT_TRUE((Rect{5, 5, 4, 10}).IsEmpty());
    EXPECT_FALSE((Rect{5, 5, 6, 6}).IsEmpty());
    EXPECT_FALSE((Rect{5, 5, 5, 10}).Contains(Point{5, 5}));
}

TEST(Rect, IntersectionOfTouchingRectanglesIsEmpty) {
    Rect a{0, 0, 10, 10};
    // Sharing only the edge x = 10 gives no common pixel.
    EXPECT_TRUE(a.Intersect({10, 0, 20, 10}).IsEmpty());
    EXPECT_FALSE(a.Intersects({10, 0, 20, 10}));
    EXPECT_EQ(a.Intersect({5, 5, 20, 20}), (Rect{5, 5, 10, 10}));
    // Rectangles that do not overlap give the default Rect{}.
    EXPECT_EQ(a.Intersect({20, 20, 30, 30}), Rect{});
}

TEST(Rect, UnionIgnoresEmptySides) {
    Rect a{0, 0, 10, 10};
    EXPECT_EQ(a.Union({20, 5, 30, 15}), (Rect{0, 0, 30, 15}));
    // An empty rectangle adds nothing, wherever it lies.
    EXPECT_EQ(a.Union(Rect{100, 100, 100, 100}), a);
    EXPECT_EQ(Rect{}.Union(a), a);
}

TEST(Rect, ContainsRect) {
    Rect a{0, 0, 10, 10};
    EXPECT_TRUE(a.Contains(Rect{0, 0, 10, 10}));
    EXPECT_FALSE(a.Contains(Rect{0, 0, 11, 10}));
    // An empty rectangle is not counted as contained, even inside.
    EXPECT_FALSE(a.Contains(Rect{3, 3, 3, 3}));
}

}  // namespace
