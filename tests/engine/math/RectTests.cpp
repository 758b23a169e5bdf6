/*
 * Checks rectangle edges, containment and overlap, including rectangles whose width or height is
 * negative.
 */
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

namespace {

using engine::Rect;
using engine::Vector2;

TEST(Rect, EdgesAndCentreFollowGuiSpaceWithYDown) {
    const Rect r{10, 20, 100, 50};
    EXPECT_EQ(r.XMin(), 10);
    EXPECT_EQ(r.XMax(), 110);
    EXPECT_EQ(r.YMin(), 20);
    EXPECT_EQ(r.YMax(), 70);
    EXPECT_EQ(r.Center(), (Vector2{60, 45}));
    EXPECT_EQ(Rect::MinMaxRect(10, 20, 110, 70), r);
}

TEST(Rect, ContainsTheTopLeftEdgesButNotTheBottomRightOnes) {
    const Rect r{0, 0, 10, 10};
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_TRUE(r.Contains({9.99f, 5}));
    EXPECT_FALSE(r.Contains({10, 5}));
    EXPECT_FALSE(r.Contains({5, 10}));
    EXPECT_FALSE(r.Contains({-0.01f, 5}));
    // Negative sizes extend back from the corner, so this covers 0 to 10 on both axes.
    EXPECT_TRUE((Rect{10, 10, -10, -10}).Contains({5, 5}));
}

TEST(Rect, OverlapsNeedsSharedAreaNotJustATouchingEdge) {
    const Rect r{0, 0, 10, 10};
    EXPECT_TRUE(r.Overlaps({5, 5, 10, 10}));
    EXPECT_TRUE(r.Overlaps({2, 2, 1, 1}));
    EXPECT_FALSE(r.Overlaps({10, 0, 5, 5}));
    EXPECT_FALSE(r.Overlaps({0, -5, 10, 5}));
    // The width of -10 makes this span x from 5 to 15, sharing the strip from 5 to 10 with r.
    EXPECT_TRUE(r.Overlaps({15, 5, -10, 2}));
}

} // namespace
